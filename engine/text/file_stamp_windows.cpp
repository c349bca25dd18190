// File stamps on Windows, from the file's information by handle.
#include "text/file_stamp_windows.h"

#include "text/windows_text.h"

namespace pennaril {

namespace {

std::int64_t nanoseconds(const FILETIME& time) {
  const std::uint64_t ticks =
      (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  return static_cast<std::int64_t>(ticks) * 100;
}

}  // namespace

FileStamp stampOfOpenFile(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(file, &information)) return {};
  FileStamp stamp;
  stamp.present = true;
  stamp.device = information.dwVolumeSerialNumber;
  stamp.index =
      (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
  stamp.size =
      (static_cast<std::uint64_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
  stamp.modified = nanoseconds(information.ftLastWriteTime);
  // The change time also moves with a rename or new attributes; not every
  // file system keeps it.
  FILE_BASIC_INFO basic{};
  if (GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic)) {
    stamp.changed = basic.ChangeTime.QuadPart * 100;
  }
  return stamp;
}

FileStamp stampOfFile(const std::string& path) {
  // Asking needs no access to the content, and lets others do anything meanwhile.
  const HANDLE file = CreateFileW(wideFromUtf8(path).c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  const FileStamp stamp = stampOfOpenFile(file);
  CloseHandle(file);
  return stamp;
}

}  // namespace pennaril
