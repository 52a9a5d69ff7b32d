// The speaker's tone as the window plays it: the samples' frequency for the
// beep's divisor, and a length equal to the time the gate stayed open, also
// when the device's callback comes late.
#if GLY_HAVE_WINDOW

#include "frontend/window/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr uint16_t kBeepDivisor = 6000;

// Sign changes between neighbouring non-silent samples.
int ZeroCrossings(const std::vector<int16_t>& samples) {
  int crossings = 0;
  for (size_t i = 1; i < samples.size(); ++i) {
    if ((samples[i - 1] < 0 && samples[i] > 0) || (samples[i - 1] > 0 && samples[i] < 0)) {
      ++crossings;
    }
  }
  return crossings;
}

size_t Sounding(const std::vector<int16_t>& samples) {
  size_t n = 0;
  for (int16_t s : samples) n += s != 0;
  return n;
}

std::vector<int16_t> Fill(ToneGenerator& tone, int count, int chunk) {
  std::vector<int16_t> out(static_cast<size_t>(count));
  for (int at = 0; at < count; at += chunk) {
    ToneFill(tone, out.data() + at, std::min(chunk, count - at));
  }
  return out;
}

TEST(WindowTone, TheBeepIsA199HzSquareWaveAtEveryDeviceRate) {
  for (int rate : {22050, 44100, 48000, 96000}) {
    ToneGenerator tone;
    tone.rate = rate;
    ToneOpen(tone, kBeepDivisor, 0);
    int count = static_cast<int>(0.11 * rate);
    std::vector<int16_t> samples = Fill(tone, count, 512);
    ASSERT_EQ(Sounding(samples), samples.size()) << rate;
    double hz = ZeroCrossings(samples) / 2.0 / 0.11;
    // 0.11 s holds 21.9 periods: the count is right within one crossing.
    EXPECT_NEAR(hz, 1193182.0 / kBeepDivisor, 1 / 0.11) << rate;
    // Both halves of each period are the same length: a square wave.
    long sum = 0;
    for (int16_t s : samples) sum += s;
    EXPECT_LT(std::abs(sum), static_cast<long>(tone.amplitude) * rate / 199) << rate;
  }
}

TEST(WindowTone, TheToneLastsAsLongAsTheGateWasOpen) {
  const int rate = 48000;
  const int beep = static_cast<int>(0.11 * rate);
  struct Case {
    const char* what;
    int played_before_close;  // samples the callback made while the gate was open
  };
  const Case cases[] = {
      {"the callback kept up", beep},
      {"the callback came late", 1000},
      {"no callback while it sounded", 0},
  };
  for (const Case& c : cases) {
    ToneGenerator tone;
    tone.rate = rate;
    ToneOpen(tone, kBeepDivisor, 100);
    std::vector<int16_t> before = Fill(tone, c.played_before_close, 512);
    ToneClose(tone, 100 + beep);
    std::vector<int16_t> after = Fill(tone, rate, 512);
    EXPECT_EQ(Sounding(before) + Sounding(after), static_cast<size_t>(beep)) << c.what;
    // The rest is silence, and stays so.
    std::vector<int16_t> later = Fill(tone, rate, 512);
    EXPECT_EQ(Sounding(later), 0u) << c.what;
  }
}

TEST(WindowTone, AGateClosedBeforeItOpenedOrTonesTooHighAreSilent) {
  ToneGenerator tone;
  tone.rate = 48000;
  ToneClose(tone, 500);
  EXPECT_EQ(Sounding(Fill(tone, 4800, 480)), 0u);
  // 1193182 / 20 Hz is far above what 48000 samples a second can carry.
  ToneOpen(tone, 20, 0);
  EXPECT_EQ(Sounding(Fill(tone, 4800, 480)), 0u);
  // Divisor 0 counts 65536: about 18.2 Hz, one crossing in 0.11 s at most.
  ToneGenerator low;
  low.rate = 48000;
  ToneOpen(low, 0, 0);
  std::vector<int16_t> samples = Fill(low, 48000, 480);
  EXPECT_NEAR(ZeroCrossings(samples) / 2.0, 18.2, 1.0);
}

TEST(WindowTone, TwoBeepsInARowPlayBothLengths) {
  ToneGenerator tone;
  tone.rate = 48000;
  ToneOpen(tone, kBeepDivisor, 0);
  ToneClose(tone, 2000);
  ToneOpen(tone, kBeepDivisor, 2500);
  ToneClose(tone, 5500);
  EXPECT_EQ(Sounding(Fill(tone, 48000, 512)), 5000u);
}

}  // namespace

#endif  // GLY_HAVE_WINDOW
