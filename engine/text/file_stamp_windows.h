// File stamps from what Windows tells of an open file. Built on Windows only.
#pragma once

#include <windows.h>

#include "text/file_stamp.h"

namespace pennaril {

// The stamp of an open file (GetFileInformationByHandle, and the change
// time where the system keeps one); a default stamp when it cannot tell.
FileStamp stampOfOpenFile(HANDLE file);

}  // namespace pennaril
