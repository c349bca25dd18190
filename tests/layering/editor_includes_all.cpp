// The editor layer reaches every layer below it.
#include "text/line_list.h"
#include "script/route_geometry.h"
#include "editor/editor_state.h"
