// Screens compared with golden text files. A golden screen is what a
// snapshot (NAME.txt of the headless presenter) holds after its first line:
// the text rows, the line "attributes" and the attribute rows. The files are
// tests/data/golden/screens/NAME.txt in the source tree, so that a reader
// sees the expected screen as a picture. A screen that differs is written to
// NAME.actual beside its golden file; with GLY_UPDATE_GOLDEN=1 in the
// environment the screens of this build are written over the golden files
// instead (look at the diff before committing them).
#pragma once

#include <gtest/gtest.h>

#include <string>

// The screen part of a snapshot's text: everything after its first line
// (the mode, cursor and beeps, which tests check on their own). Empty when
// the snapshot is.
std::string SnapshotScreen(const std::string& snapshot);

// The display now, in the same form (as a snapshot taken now would hold it).
std::string DisplayScreen();

// Whether `screen` equals the golden screen `name` (letters, digits, '_',
// '-' and '.'); on a difference the message names the first rows that differ
// and the .actual file. Use as EXPECT_TRUE(MatchesGoldenScreen(name, ...)).
::testing::AssertionResult MatchesGoldenScreen(const std::string& name, const std::string& screen);
