// What the fuzzing harnesses share: the emulated PC with a presenter that
// answers every message with Enter (after the keys an input asks for), so
// that a reader's errors are shown and return as in interactive use; a
// scratch file to hand the input to readers that open files by name; and
// the check that stops a run when a property fails.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>

#include "app/program_services.h"
#include "app/program_state.h"
#include "pc/host.h"

namespace fuzz {

// Types the keys it was given, then `last` for ever; after `limit` keys it
// ends the process as a hang would be reported, so that a screen that
// never gives way is a finding, not a silent stall.
class AnsweringPresenter : public Presenter {
 public:
  void Keys(std::deque<uint16_t> keys, uint16_t last, long limit = 100000) {
    keys_ = std::move(keys);
    last_ = last;
    left_ = limit;
  }
  void KeyWanted() override {
    if (--left_ < 0) {
      std::fprintf(stderr, "fuzz: the program asked for more than its keys and answers\n");
      std::abort();
    }
    uint16_t key = last_;
    if (!keys_.empty()) {
      key = keys_.front();
      keys_.pop_front();
    }
    KeyboardPush(key);
  }
  void KeyLook(bool) override {}
  void ClockRead() override { ClockAdvance(1); }
  void SpeakerChanged(bool, uint16_t) override {}
  void Shutdown() override {}

 private:
  std::deque<uint16_t> keys_;
  uint16_t last_ = 0;
  long left_ = 0;
};

inline uint16_t Key(const char* name) {
  uint16_t key = 0;
  KeyFromName(name, key);
  return key;
}

// The machine with the program's state as at start-up and the program's
// services, messages interactive, answered with Enter.
inline AnsweringPresenter& StartMachine() {
  static AnsweringPresenter presenter;
  PcReset(Adapter::Vga);
  AttachPresenter(&presenter);
  ResetProgramState();
  static GlymorphServices services;
  InstallProgramServices(&services);
  presenter.Keys({}, Key("Enter"));
  return presenter;
}

// A directory of this process's own for the files the readers open.
inline const std::string& ScratchDir() {
  // Never destroyed, so that the removal at the end of the run still has it.
  static const std::string* dir = [] {
    char templ[] = "/tmp/gly-fuzz-XXXXXX";
    const char* made = mkdtemp(templ);
    if (!made) std::abort();
    auto* name = new std::string(made);
    std::atexit([] { std::filesystem::remove_all(ScratchDir()); });
    return name;
  }();
  return *dir;
}

inline std::string ScratchFile(const std::string& name, const uint8_t* data, size_t size) {
  std::string path = ScratchDir() + "/" + name;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  if (size && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
  return path;
}

// A failed property: what it was, then abort, which libFuzzer reports as a
// crash with the input kept.
#define FUZZ_CHECK(condition, what)                                              \
  do {                                                                           \
    if (!(condition)) {                                                          \
      std::fprintf(stderr, "fuzz property failed: %s (%s)\n", what, #condition); \
      std::abort();                                                              \
    }                                                                            \
  } while (0)

}  // namespace fuzz
