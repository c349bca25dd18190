// pennaril-docs: writes pennaril-cli's manual page and its completion for
// bash, both made from the tool's own help and tables, for installing.
//   pennaril-docs man DATE OUT
//   pennaril-docs bash-completion OUT
#include <cstdio>
#include <fstream>
#include <string>

#include "bash_completion.h"
#include "manual_page.h"

namespace {

int writeFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file) {
    std::fprintf(stderr, "pennaril-docs: cannot write \"%s\"\n", path.c_str());
    return 3;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "man" && argc == 4) return writeFile(argv[3], pennaril::cli::manualPage(argv[2]));
  if (what == "bash-completion" && argc == 3) {
    return writeFile(argv[2], pennaril::cli::bashCompletion());
  }
  std::fputs("usage: pennaril-docs man DATE OUT | pennaril-docs bash-completion OUT\n", stderr);
  return 2;
}
