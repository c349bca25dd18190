// A program folder of its own for a test: settings file and language files.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "editor/editor_state.h"
#include "script_fixtures.h"
#include "text/file_path.h"

namespace pennaril::test {

using KeyValues = std::vector<std::pair<std::string, std::string>>;

// Every language key, with English texts whose "&" marks test the removal.
KeyValues englishTexts();
// The same keys with other texts, so that a switch shows in every caption.
KeyValues otherTexts();

class ProgramFolder {
 public:
  ProgramFolder();
  std::string path() const { return utf8FromPath(dir_.root()); }
  std::string file(const std::string& name) const { return dir_.path(name); }
  void writeSettings(const std::string& text) const;
  void writeLanguage(const std::string& fileName, const KeyValues& texts) const;

 private:
  TempDir dir_;
};

}  // namespace pennaril::test
