#include "names/file_names.h"
#include "screen/keys.h"
