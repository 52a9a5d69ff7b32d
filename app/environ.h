// The Environ menu and its four dialogs: the data path, the screen type with
// its plotting scale and text output options, the menu colours and the pen
// colours used while viewing symbols.
#pragma once

// The second menu bar, from the main menu's Environ item; returns on Esc.
void RunEnviron();

// The setting variable a form record's variable stands for. The screen-type
// dialog shows scrtype, snow__ and bios__ through option choices of its own;
// for those this gives the setting's variable, for any other the variable
// itself. For storing one setting with Shift-F4.
void* EnvironSettingVariable(void* variable);
