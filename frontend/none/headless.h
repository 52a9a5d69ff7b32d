// The headless presenter: keys from a key script, snapshots to files, no
// real waiting. It is what the tests drive.
#pragma once

#include <string>

#include "frontend/frontend.h"

Presenter* MakeHeadlessPresenter(const PlatformOptions& options, std::string& error);
