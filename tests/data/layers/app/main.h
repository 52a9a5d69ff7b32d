#include "app/file_names.h"
#include "screen/keys.h"
