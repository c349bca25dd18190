// Reaches down from the script layer to the text layer: builds.
#include "text/line_list.h"
#include "script/script_document.h"
