// Reaches down from the script layer to the text layer: builds.
#include "script/script_document.h"
#include "text/line_list.h"
