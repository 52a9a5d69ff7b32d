// The main menu: its nine items, the banner and the exit question.
#pragma once

#include "ui/ui.h"

constexpr int kMainMenuItems = 9;
extern const MenuItem kMainMenu[kMainMenuItems];

// Rows 4 to 23 cleared and the boxed program name with its second line.
void ShowBanner();
// "Exit GLYMORPH?" preset to Yes: 1 when the form was accepted with Yes.
int ConfirmExit();
