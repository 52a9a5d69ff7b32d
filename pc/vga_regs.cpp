// Placeholder until the EGA/VGA registers land.
#include "pc/devices.h"
