// The speaker's sound: timer channel 2's square wave of 1193182 / divisor Hz
// made as 16-bit mono samples in SDL's audio callback while the speaker gate
// (port 61h bits 0 and 1) is open. The gate's times come from the wall clock
// in samples of the device rate, so that the tone lasts as long as the gate
// stayed open, one device buffer later.
#include "frontend/window/audio.h"

#include <SDL.h>

#include <algorithm>

namespace {

constexpr double kTimerHz = 1193182.0;

struct AudioDevice {
  bool tried = false;
  SDL_AudioDeviceID id = 0;
  ToneGenerator tone;
  uint64_t counter_start = 0;
};
AudioDevice g_audio;

void Callback(void*, Uint8* stream, int length) {
  ToneFill(g_audio.tone, reinterpret_cast<int16_t*>(stream), length / 2);
}

// The wall clock in samples since the device opened.
int64_t Now() {
  uint64_t ticks = SDL_GetPerformanceCounter() - g_audio.counter_start;
  uint64_t hz = SDL_GetPerformanceFrequency();
  return static_cast<int64_t>(static_cast<double>(ticks) * g_audio.tone.rate /
                              static_cast<double>(hz));
}

}  // namespace

void ToneOpen(ToneGenerator& tone, uint16_t divisor, int64_t now) {
  double hz = kTimerHz / (divisor ? divisor : 65536);
  tone.step = hz / tone.rate;
  if (tone.gate) return;
  tone.gate = true;
  tone.opened_at = now;
  // What an earlier beep still owes plays first, then this one's length.
  tone.played = -tone.due;
  tone.due = 0;
}

void ToneClose(ToneGenerator& tone, int64_t now) {
  if (!tone.gate) return;
  tone.gate = false;
  tone.due = std::max<int64_t>(0, now - tone.opened_at - tone.played);
}

void ToneFill(ToneGenerator& tone, int16_t* out, int count) {
  int sounding = count;
  if (!tone.gate) sounding = static_cast<int>(std::min<int64_t>(count, tone.due));
  // Above half the sample rate the wave cannot be made: it is silent time.
  bool audible = tone.step > 0 && tone.step < 0.5;
  for (int i = 0; i < sounding; ++i) {
    out[i] =
        audible ? (tone.phase < 0.5 ? tone.amplitude : static_cast<int16_t>(-tone.amplitude)) : 0;
    tone.phase += tone.step;
    if (tone.phase >= 1) tone.phase -= 1;
  }
  std::fill(out + sounding, out + count, static_cast<int16_t>(0));
  if (tone.gate) {
    tone.played += count;
  } else {
    tone.due -= sounding;
    if (tone.due == 0) tone.phase = 0;
  }
}

int AudioStart() {
  if (g_audio.tried) return g_audio.id != 0;
  g_audio.tried = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;  // about 11 ms: a beep starts and ends that late at most
  want.callback = Callback;
  SDL_AudioSpec got{};
  g_audio.id = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (g_audio.id == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
  }
  g_audio.tone = ToneGenerator{};
  g_audio.tone.rate = got.freq;
  g_audio.counter_start = SDL_GetPerformanceCounter();
  SDL_PauseAudioDevice(g_audio.id, 0);
  return 1;
}

void AudioSpeaker(bool on, uint16_t divisor) {
  if (on && !AudioStart()) return;
  if (g_audio.id == 0) return;
  SDL_LockAudioDevice(g_audio.id);
  if (on) {
    ToneOpen(g_audio.tone, divisor, Now());
  } else {
    ToneClose(g_audio.tone, Now());
  }
  SDL_UnlockAudioDevice(g_audio.id);
}

void AudioStop() {
  if (g_audio.id != 0) {
    SDL_CloseAudioDevice(g_audio.id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  g_audio.id = 0;
}
