// The PC speaker through SDL audio: the square wave of timer channel 2 for
// as long as the program keeps the speaker gate open.
#pragma once

#include <cstdint>

// The tone's samples, made in the audio device's callback. Times count
// samples of the device's rate. The gate's opening and closing are stamped
// with the wall clock, and the wave plays for as long as the gate was open,
// however the device's buffers fall, so a beep keeps its length even when it
// starts and ends between two callbacks.
struct ToneGenerator {
  int rate = 48000;  // samples a second
  int16_t amplitude = 6000;
  bool gate = false;      // the program holds the speaker on
  double step = 0;        // the wave's periods per sample
  double phase = 0;       // 0..1 within the period
  int64_t opened_at = 0;  // when the gate opened
  int64_t due = 0;        // samples of tone still owed for a gate already closed
  int64_t played = 0;     // samples of tone played since the gate opened
};

// The gate opens at `now` with the divisor of 1193182 Hz (0 counts 65536, as
// the timer does). Tones the ear cannot hear at this rate play as silence.
void ToneOpen(ToneGenerator& tone, uint16_t divisor, int64_t now);
// The gate closes at `now`: the tone plays on until it has lasted as long as
// the gate was open.
void ToneClose(ToneGenerator& tone, int64_t now);
// The next `count` samples (signed 16-bit, mono).
void ToneFill(ToneGenerator& tone, int16_t* out, int count);

// The device. AudioStart opens it (once, at the first beep); without a sound
// device the beeps stay silent. 1 when sound can play.
int AudioStart();
void AudioSpeaker(bool on, uint16_t divisor);
void AudioStop();
