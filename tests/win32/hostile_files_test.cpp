// Names that are no files on Windows: the devices NUL and CON, and a named
// pipe that no program serves (Windows has no named pipes among its files,
// so one without a writer cannot be chosen), chosen in Open, picked under
// Recent or dropped on the window. Each is refused at once, by name, and
// the window keeps nothing to edit.
#include <functional>

#include "text/windows_text.h"
#include "window_fixture.h"

namespace pennaril::test {
namespace {

const char* const kNoServer = "\\\\.\\pipe\\pennaril-test-nobody-serves-this";

class HostileFilesTest : public WindowTest {
 protected:
  // What opening `name` with `open` shows; the window keeps no file.
  void checkRefused(const std::string& name, const std::function<void()>& open,
                    bool byName = false) {
    SCOPED_TRACE(name);
    const std::size_t before = user.shown.size();
    open();
    ASSERT_EQ(user.shown.size(), before + 1);
    const std::string& message = user.shown.back().text;
    if (name == kNoServer) {
      EXPECT_TRUE(message.starts_with("Cannot open file \"" + name + "\". ")) << message;
    } else if (byName) {
      // Recent looks for the file first; the system shows no device as an
      // existing file, so it is answered as gone.
      EXPECT_EQ(message, name + " is gone");
    } else {
      EXPECT_EQ(message, "Cannot open file \"" + name + "\". It is a device, not a file.");
    }
    EXPECT_EQ(SendMessageW(control(Control::ListBox1), LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(utf8TextOf(form->handle()), "Pennaril");
  }
};

TEST_F(HostileFilesTest, ADeviceOrAPipeWithoutServerChosenInOpenIsRefusedAtOnce) {
  newForm();
  for (const std::string name : {"NUL", "CON", kNoServer}) {
    checkRefused(name, [&] {
      user.filesToOpen = {name};
      chooseMenu(*form, &FormModel::N2);
    });
  }
}

TEST_F(HostileFilesTest, ADeviceUnderRecentOrDroppedIsRefusedAtOnce) {
  folder.writeSettings("Language=English.ini\r\nRecentFile1=NUL\r\n");
  newForm();
  checkRefused(
      "NUL",
      [&] {
        SendMessageW(form->handle(), WM_COMMAND, MAKEWPARAM(win32::kRecentFileCommand, 0), 0);
      },
      true);
  const HMENU recent = GetSubMenu(GetMenu(form->handle()), 4);
  EXPECT_EQ(GetMenuItemCount(recent), 0) << "forgotten";
  // A dropped name is opened as Open opens it, and refused with its error.
  for (const std::string name : {"NUL", "CON"}) {
    checkRefused(name, [&] { dropFiles(*form, wideFromUtf8(name)); });
  }
}

}  // namespace
}  // namespace pennaril::test
