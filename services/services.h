// What the lower layers ask of the program above them. The keyboard runs
// the hot keys; a form stores one setting on Shift-F4; the pop-up windows
// report a routine that ran out of memory; the messages find the graphics
// screen's text row; FATAL closes the help library before it ends; and the
// user may close the presenter's window. Each is a call on the one object
// installed here: the program installs its own at start, and a test or a
// fuzzing harness one of its own. With none installed, each service does
// nothing (the key is taken, no report is made) or gives the plain answer
// its comment names.
#pragma once

struct OptionRecord;

class ProgramServices {
 public:
  virtual ~ProgramServices() = default;

  // The hot keys of GetKey: F1, F2, F4, F5, and F3 outside every form.
  // MainMenu does not return while the main menu runs: it throws
  // ReturnToMainMenu, which the main loop catches.
  virtual void Help() {}
  virtual void View() {}
  virtual void StoreAll() {}
  virtual void Directory(const char* mask) { (void)mask; }
  virtual void MainMenu() {}

  // Shift-F4 on record `index` of a form's `records`: that setting stored.
  virtual void StoreSettingOfItem(OptionRecord* records, int index, int one) {
    (void)records, (void)index, (void)one;
  }
  // "Insufficient memory: ROUTINE" shown; the report's result (0).
  virtual int ReportNoMemory(const char* routine) {
    (void)routine;
    return 0;
  }
  // The text row of the graphics screen shown that messages go to (24).
  virtual int GraphicsMessageRow() { return 24; }
  // FATAL, before anything else, with its text ("" for a normal end); a
  // harness may throw here so that an end ends one input, not the process.
  virtual void Ending(const char* text) { (void)text; }
  // FATAL, before the screen is put back.
  virtual void CloseHelpLibrary() {}
  // The user closed the presenter's window: 1 to end as the program's own
  // exit does (the default), 0 to keep working, which it may answer only
  // when `may_refuse`.
  virtual int CloseRequested(int may_refuse) {
    (void)may_refuse;
    return 1;
  }
};

// The services installed, or those that do nothing.
ProgramServices& Services();
// Installs `services` (null: none) until the next call; the caller keeps
// the object alive that long.
void InstallServices(ProgramServices* services);

// What F3 outside every form throws: back to the main menu, every frame on
// the way unwound.
struct ReturnToMainMenu {};
