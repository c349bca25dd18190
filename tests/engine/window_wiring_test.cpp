// The wiring both windows take from the engine: which handler each value
// field, menu command and button runs, and the menu's shortcuts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include "editor/settings_and_languages.h"
#include "editor/window_wiring.h"
#include "script/line_tags.h"
#include "script_fixtures.h"
#include "text/case_folding.h"
#include "text/unicode.h"

namespace pennaril {
namespace {

using Lines = std::vector<std::string>;

// One line per field, in the order of the tags below, so one index picks the field, its tag and
// its line.
const Lines kTaggedBlock = {"PushF_x 1", "PushF_y 2", "PushF_z 3", "PushF_rotate 4",
                            "Jump @Label3382"};

TEST(WindowWiring, EachValueFieldWritesTheLineOfItsOwnTag) {
  const std::array<std::string_view, 4> tags = {kTagX, kTagY, kTagZ, kTagAngle};
  const std::vector<ValueFieldWiring>& fields = valueFieldWiring();
  // Stops the test on a mismatch, since the loop uses one index for both.
  ASSERT_EQ(fields.size(), tags.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    SCOPED_TRACE(i);
    test::ScriptedUser user;
    // A new editor for each field, so a line written for one cannot be taken for the work of
    // another.
    Editor editor{user};
    editor.Document.BlockLines.setText(test::joinLines(kTaggedBlock));
    editor.Selection.XValue = "1";
    editor.Selection.YValue = "2";
    editor.Selection.ZValue = "3";
    editor.Selection.AngleValue = "4";
    editor.Form1.ListBox1.ItemIndex = 0;  // the Start entry: the angle is written too
    (editor.Form1.*fields[i].model).Text = "55";
    fields[i].keyUp(editor);
    Lines expected = kTaggedBlock;
    // The tag constants hold no trailing space. Comparing the whole block also shows that the
    // other lines stay as they were.
    expected[i] = std::string(tags[i]) + " 55";
    EXPECT_EQ(test::linesOf(editor.Document.BlockLines), expected);
  }
}

TEST(WindowWiring, EachValueFieldFiltersWhatIsTyped) {
  for (const ValueFieldWiring& field : valueFieldWiring()) {
    test::ScriptedUser user;
    Editor editor{user};
    char16_t digit = u'5';
    field.keyPress(editor, digit, 0, 0);
    EXPECT_EQ(digit, u'5');
    // A refused key is set to 0, which stands for no character, and beeps once; the digit before
    // it made no sound.
    char16_t letter = u'a';
    field.keyPress(editor, letter, 0, 0);
    EXPECT_EQ(letter, 0);
    EXPECT_EQ(user.beeps, 1);
  }
}

TEST(WindowWiring, TheBarHoldsItsCommandsAndMenusInOrderAndNoShortcutIsTakenTwice) {
  // Member pointers name an item of the form without needing a form, so the tables can be compared
  // directly.
  std::vector<MenuItemModel FormModel::*> bar;
  for (const MenuBarEntry& entry : menuBar()) bar.push_back(entry.item);
  EXPECT_EQ(bar, (std::vector<MenuItemModel FormModel::*>{
                     &FormModel::N1, &FormModel::N2, &FormModel::N3, &FormModel::N4, &FormModel::N5,
                     &FormModel::N6, &FormModel::N10, &FormModel::N9}));
  std::vector<MenuItemModel FormModel::*> commandsInBar;
  // The Shift state is part of the key, so one key with and without Shift counts as two shortcuts.
  std::set<std::pair<ShortcutKey, bool>> taken;
  std::size_t shortcuts = 0;
  for (const MenuCommand& command : menuCommands()) {
    // A command with no menu sits in the bar itself.
    if (command.menu == nullptr) commandsInBar.push_back(command.item);
    // Every command sits in the bar or in a menu of the bar.
    if (command.menu != nullptr) {
      const auto menu = std::find_if(menuBar().begin(), menuBar().end(),
                                     [&](const MenuBarEntry& e) { return e.item == command.menu; });
      ASSERT_NE(menu, menuBar().end());
      EXPECT_EQ(menu->kind, MenuBarKind::Menu);
    }
    // Only the Route menu has commands without a key of their own.
    if (command.menu != &FormModel::N10) {
      EXPECT_FALSE(command.shortcuts.empty());
    }
    for (const Shortcut& shortcut : command.shortcuts) {
      taken.insert({shortcut.key, shortcut.shift});
      ++shortcuts;
    }
  }
  EXPECT_EQ(commandsInBar,
            (std::vector<MenuItemModel FormModel::*>{&FormModel::N1, &FormModel::N2, &FormModel::N3,
                                                     &FormModel::N4, &FormModel::N9}));
  // The set drops repeats while the counter does not: two commands on the same key would give 1
  // against 2.
  EXPECT_EQ(taken.size(), shortcuts);
}

// The character after a caption's "&", folded; none without one.
std::optional<char32_t> accessKey(const std::string& caption) {
  const std::size_t mark = caption.find('&');
  // A "&" at the very end marks nothing.
  if (mark == std::string::npos || mark + 1 >= caption.size()) return std::nullopt;
  std::size_t at = mark + 1;
  // Folded, so that "&F" and "&f" clash, and read as a code point, since a Russian letter takes
  // two bytes in UTF-8.
  return foldCase(nextCodePoint(caption, at));
}

TEST(WindowWiring, EveryMenuOfEveryShippedLanguageHasDistinctAccessKeys) {
  for (const char* language : {"English.ini", "Russian.ini"}) {
    SCOPED_TRACE(language);
    test::ScriptedUser user;
    Editor editor{user};
    editor.Languages.LanguageList.loadFromFile(std::string(PENNARIL_LANGUAGES_DIR "/") + language);
    applyLanguage(editor);
    const FormModel& form = editor.Form1;
    // The bar's own entries, then each of its menus.
    std::vector<std::vector<MenuItemModel FormModel::*>> menus(1);
    // Entry 0 holds the bar; each menu then opens a list of its own, which back() names while its
    // commands are gathered.
    for (const MenuBarEntry& entry : menuBar()) {
      menus[0].push_back(entry.item);
      if (entry.kind != MenuBarKind::Menu) continue;
      menus.emplace_back();
      for (const MenuCommand& command : menuCommands()) {
        if (command.menu == entry.item) menus.back().push_back(command.item);
      }
    }
    for (const auto& menu : menus) {
      // A new set for each menu: a letter may be used again in another menu, but not twice in one.
      std::set<char32_t> keys;
      for (const auto item : menu) {
        const std::string& caption = (form.*item).Caption;
        ASSERT_FALSE(caption.empty());
        const std::optional<char32_t> key = accessKey(caption);
        ASSERT_TRUE(key) << caption;
        // insert reports false in second when the key is already there.
        EXPECT_TRUE(keys.insert(*key).second) << caption << " takes a key taken before it";
      }
    }
  }
}

TEST(WindowWiring, AddAndCreateRunTheirCommands) {
  test::ScriptedUser user;
  Editor editor{user};
  test::putBlock(editor, test::missionBlock(72, {"1", "2", "3"}, "4", test::numberedRecords(2)));
  for (const ButtonCommand& button : buttonCommands()) {
    if (button.button == &FormModel::Button1) button.run(editor);
  }
  EXPECT_EQ(editor.Form1.ListBox1.Items.size(), 4u);
  // Index 3 is the last of four, so the added entry is the one selected.
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 3);

  // Create with no file open asks nothing and shows the new block's list.
  test::ScriptedUser other;
  Editor fresh{other};
  fresh.Form1.ComboBox3.Text = "Cargo Haul";
  for (const MenuCommand& command : menuCommands()) {
    if (command.item == &FormModel::N1) command.run(fresh);
  }
  EXPECT_FALSE(fresh.Form1.ListBox1.Items.empty());
  EXPECT_TRUE(other.shown.empty());
}

}  // namespace
}  // namespace pennaril
