// The editor layer reaches every layer below it.
#include "editor/editor_state.h"
#include "script/route_geometry.h"
#include "text/line_list.h"
