// Reaches up from the text layer to the script layer: must not build.
#include "script/script_layout.h"
