#include "ui/menu.h"
#include "app/main.h"  // wrong: the top
#include "names/file_names.h"
#include <unistd.h>  // wrong: the host file API
#include "menu_items.h"  // wrong: no folder
#include "screen/keys.h"
