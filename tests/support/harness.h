// Test harness: the emulated PC with the headless presenter, a key script
// typed into it, and the screen read back as text and attributes.
#pragma once

#include <string>
#include <vector>

#include "pc/host.h"

// Resets the machine for `adapter` and attaches a headless presenter that
// types `script` (key-script language). Snapshots named in the script go to
// a fresh temporary directory (HarnessDir). A used-up script ends the process
// with exit code 3, so test that case with EXPECT_EXIT.
void StartHarness(const std::string& script, Adapter adapter = Adapter::Vga);
// Detaches the presenter and removes the temporary directory.
void StopHarness();
std::string HarnessDir();

// The text rows of the display now (UTF-8, 80 characters each).
std::vector<std::string> ScreenRows();
// Row `row`, columns col .. col + count - 1, as UTF-8.
std::string ScreenText(int row, int col, int count);
// The attribute bytes of row `row` as 160 hex digits.
std::string ScreenAttrs(int row);
uint8_t CellChar(int row, int col);
uint8_t CellAttr(int row, int col);
// Whole files as text, and text split into lines.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);
std::vector<std::string> Lines(const std::string& text);

// A snapshot written by the script, as text; empty when there is none.
std::string ReadSnapshot(const std::string& name);
// `stem` followed by the number `k` ("m3"), for numbered snapshots and
// files. Out of line: GCC 12 warns falsely on "literal" + std::string.
std::string Numbered(const std::string& stem, int k);
