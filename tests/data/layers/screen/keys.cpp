#include "pc/machine.h"
#include "screen/keys.h"
#include "ui/menu.h"  // wrong: above screen
#include <cstdio>
