// The headless presenter. Keys come from a key script: paced keys are typed
// one at a time when the program waits for a key and none is waiting; keys
// after <Ahead> are typed as soon as the program reads or peeks, so they are
// already waiting while it draws. A snapshot is written at the next read
// (paced) or read or peek (ahead), before the next key is typed. When the
// program waits and the script has nothing left, the run ends with exit code
// 3. Clock ticks pass at once: every clock read is one tick later.
//
// Without a key script nobody can answer: message boxes are answered at once
// (the message layer prints them on standard error), and a wait for a key
// ends the run, without a snapshot unless a snapshot directory was named.
#include "frontend/none/headless.h"

#include <cstdio>
#include <vector>

#include "frontend/none/key_script.h"
#include "frontend/none/snapshot.h"
#include "pc/dos.h"

namespace {

class HeadlessPresenter : public Presenter {
 public:
  HeadlessPresenter(std::vector<ScriptItem> items, std::string snap_dir, bool has_script)
      : items_(std::move(items)), snap_dir_(std::move(snap_dir)), has_script_(has_script) {}

  void KeyWanted() override {
    Feed(true);
    if (KeyboardCount() > 0) return;
    if (!snap_dir_.empty()) Snap("exhausted");
    if (has_script_) {
      std::fputs("keys exhausted\n", stderr);
    } else {
      std::fputs("glymorph: no terminal and no key script (--keys): nobody to answer\n", stderr);
    }
    DosExit(3);
  }

  bool HasUser() const override { return has_script_; }

  void KeyLook(bool reading) override { Feed(reading); }
  void ClockRead() override { ClockAdvance(1); }
  void SpeakerChanged(bool, uint16_t) override {}
  void Shutdown() override {}

 private:
  void Feed(bool reading) {
    bool typed = false;
    while (next_ < items_.size()) {
      const ScriptItem& item = items_[next_];
      switch (item.kind) {
        case ScriptItem::kAhead:
          ahead_ = true;
          ++next_;
          continue;
        case ScriptItem::kPaced:
          ahead_ = false;
          ++next_;
          continue;
        case ScriptItem::kSnap:
          // A snapshot waits for the program to come back for keys after
          // the ones just typed have been taken in.
          if (typed || !(ahead_ || reading)) return;
          Snap(item.name);
          ++next_;
          continue;
        case ScriptItem::kClick:
          // The driver keeps one press: a click waits for the keys before
          // it to be taken, so that it is read where it was made.
          if (KeyboardCount() > 0 || (!ahead_ && !reading)) return;
          MousePress(item.x, item.y);
          ++next_;
          if (!ahead_) return;
          typed = true;
          continue;
        case ScriptItem::kKey:
          if (ahead_) {
            if (!KeyboardPush(item.bios_key)) return;
          } else {
            if (!reading || KeyboardCount() > 0) return;
            KeyboardPush(item.bios_key);
            ++next_;
            return;
          }
          typed = true;
          ++next_;
          continue;
      }
    }
  }

  void Snap(const std::string& name) {
    std::string error;
    if (!WriteSnapshot(snap_dir_, name, error)) {
      std::fprintf(stderr, "glymorph: %s\n", error.c_str());
      DosExit(2);
    }
  }

  std::vector<ScriptItem> items_;
  size_t next_ = 0;
  bool ahead_ = false;
  std::string snap_dir_;  // empty: no snapshots
  bool has_script_;
};

}  // namespace

Presenter* MakeHeadlessPresenter(const PlatformOptions& options, std::string& error) {
  std::vector<ScriptItem> items;
  bool has_script = !options.keys_file.empty();
  if (has_script && !LoadKeyScript(options.keys_file, items, error)) return nullptr;
  // Snapshots go to the directory named, or with a key script to the current one.
  bool current = options.snap_dir.empty() && has_script;
  return new HeadlessPresenter(std::move(items), current ? std::string(".") : options.snap_dir,
                               has_script);
}
