// Running pennaril-cli as a user runs it, through the process, in a folder of its own.
#pragma once

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "run_process.h"
#include "script_fixtures.h"

namespace pennaril {

namespace fs = std::filesystem;
using test::fileBytes;
using test::joinLines;
using test::missionBlock;
using test::readBytes;
using test::tenMissionParts;
using test::tenMissionScript;
using test::withMissionBlock;
using Lines = std::vector<std::string>;

inline constexpr const char* kMissionNamesForTest[] = {
    "Cargo Haul", "Long Way Round", "Getting Wood", "Docking",      "Pilgrim's Progress",
    "Donut Dash", "Get it Pumped",  "Drive-thru",   "In the Drink", "Take Off"};

inline constexpr TextEncoding kAllEncodings[] = {TextEncoding::Ansi, TextEncoding::Utf8,
                                                 TextEncoding::Utf16LE, TextEncoding::Utf16BE};

struct Outcome {
  int exitCode;
  std::string out, err;
};

inline std::string quoted(const std::string& word) {
  std::string text = "'";
  for (const char c : word) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return text + "'";
}

class CliTest : public testing::Test {
 protected:
  // The first bytes of a PNG picture of the given size, its header whole.
  static std::string pngHeader(int width, int height) {
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (const int value : {width, height}) {
      for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
    }
    return bytes + std::string("\x08\x02\0\0\0", 5) + "rest of the picture";
  }

  Outcome run(const Lines& words) {
    const int exitCode =
        test::runProcess(PENNARIL_CLI, words, dir.path("out.txt"), dir.path("err.txt"));
    Outcome outcome{exitCode, readBytes(dir.path("out.txt")), readBytes(dir.path("err.txt"))};
#ifdef _WIN32
    // On Windows every line of text output ends with CR LF; the expectations
    // hold the text with LF. CSV rows end with CR LF everywhere, and a whole
    // file written to standard output is its bytes: both are taken as they are.
    const auto after = [&](const std::string& option) {
      const auto found = std::find(words.begin(), words.end(), option);
      return found == words.end() || found + 1 == words.end() ? std::string() : *(found + 1);
    };
    const bool wholeFile = after("-o") == "-" || after("--output") == "-";
    const bool csv = after("--format") == "csv";
    outcome.err = textWithLf(outcome.err);
    if (!wholeFile && !csv) outcome.out = textWithLf(outcome.out);
#endif
    return outcome;
  }

  // Text whose lines end with CR LF, with LF instead; a line that ends
  // with LF alone fails the test.
  static std::string textWithLf(const std::string& text) {
    std::string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
      if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
        ADD_FAILURE() << "a line ends with LF alone in: " << text;
      }
      lines += text[i];
    }
    return lines;
  }

#ifndef _WIN32

  // Runs the tool after the shell words `before` (such as a limit), with its
  // standard output sent to `out` (a shell redirection) instead of a file.
  Outcome runIn(const std::string& before, const Lines& words, const std::string& out = "") {
    std::string command = before + " " + quoted(PENNARIL_CLI);
    for (const auto& word : words) command += " " + quoted(word);
    command += (out.empty() ? " >" + quoted(dir.path("out.txt")) : " " + out) + " 2>" +
               quoted(dir.path("err.txt"));
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            out.empty() ? readBytes(dir.path("out.txt")) : "", readBytes(dir.path("err.txt"))};
  }
#endif

  // Writes the ten-mission script in `encoding` and returns its path.
  std::string script(TextEncoding encoding = TextEncoding::Ansi,
                     const Lines& lines = tenMissionScript()) {
    const std::string path = dir.path("script.txt");
    test::writeBytes(path, fileBytes(encoding, joinLines(lines)));
    return path;
  }

  // Mission k's block with its records as given.
  static Lines block(int k, const std::vector<test::Record>& records) {
    const auto parts = tenMissionParts(k);
    return missionBlock(72 + k, parts.start, parts.angle, records);
  }

  std::string output() const {
    return dir.path("edited.txt");
  }

  test::TempDir dir;
};

}  // namespace pennaril
