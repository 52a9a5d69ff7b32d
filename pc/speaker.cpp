// Programmable interval timer channel 2 and the speaker gate.
//
//   43h  timer command: B6h = channel 2, low byte then high byte, mode 3
//   42h  channel 2 count (the divisor of 1193182 Hz), low byte then high byte
//   61h  bit 0 timer 2 gate, bit 1 speaker data: the speaker sounds the
//        channel 2 square wave while both are set
//
// The presenter is told whenever the tone starts or stops, and each start is
// counted as a beep.
#include "pc/devices.h"

namespace {

struct SpeakerState {
  uint16_t divisor;
  bool high_byte_next;  // the next write to 42h is the high byte
  uint8_t port61;
  bool sounding;
  int beeps;
};
SpeakerState g_speaker;

void Update() {
  bool on = (g_speaker.port61 & 0x03) == 0x03;
  if (on == g_speaker.sounding) return;
  g_speaker.sounding = on;
  if (on) ++g_speaker.beeps;
  if (Presenter* presenter = AttachedPresenter()) presenter->SpeakerChanged(on, g_speaker.divisor);
}

}  // namespace

void SpeakerReset() { g_speaker = SpeakerState{0, false, 0x30, false, 0}; }

int SpeakerBeeps() { return g_speaker.beeps; }

int SpeakerPortIn(uint16_t port, uint8_t& value) {
  if (port != 0x61) return 0;
  value = g_speaker.port61;
  return 1;
}

int SpeakerPortOut(uint16_t port, uint8_t value) {
  switch (port) {
    case 0x43:
      // Only the channel 2 load command (low then high byte) matters here.
      if ((value & 0xC0) == 0x80) g_speaker.high_byte_next = false;
      return 1;
    case 0x42:
      if (g_speaker.high_byte_next) {
        g_speaker.divisor = static_cast<uint16_t>((g_speaker.divisor & 0x00FF) | (value << 8));
      } else {
        g_speaker.divisor = static_cast<uint16_t>((g_speaker.divisor & 0xFF00) | value);
      }
      g_speaker.high_byte_next = !g_speaker.high_byte_next;
      return 1;
    case 0x61:
      g_speaker.port61 = value;
      Update();
      return 1;
    default:
      return 0;
  }
}
