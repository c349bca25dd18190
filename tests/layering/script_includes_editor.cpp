// Reaches up from the script layer to the editor layer: must not build.
#include "editor/editor_state.h"
