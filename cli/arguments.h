// The command line of pennaril-cli: a command, its files and its options.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pennaril::cli {

// A command line that cannot be carried out as given (exit code 2).
class UsageError : public std::runtime_error {
 public:
  UsageError(const std::string& message, std::string command = {})
      : std::runtime_error(message), command_(std::move(command)) {}
  const std::string& command() const { return command_; }

 private:
  std::string command_;
};

struct Arguments {
  std::string command;
  std::vector<std::string> files;
  std::optional<std::string> mission;
  std::optional<std::string> checkpoint;
  std::optional<std::string> x, y, z, angle;
  std::optional<std::string> output;
  std::optional<std::string> format;
  std::optional<std::string> from;
  std::optional<std::string> plan;                   // map: xy, xz or yz
  std::optional<std::string> size;                   // map: WxH
  std::optional<std::string> background, calibrate;  // map: the image under the route
  bool embed = false;                                // map: the image inside the picture
  bool all = false;                                  // map: every mission's route
  bool profile = false;                              // map: the height along the route
  std::optional<std::string> to;                     // move: the checkpoint's new place
  std::optional<std::string> scale, rotate;          // transform: factor and degrees
  std::optional<std::string> dx, dy, dz;             // transform: the move
  std::optional<std::string> headingZero;            // the heading rule's zero, in degrees
  bool clockwise = false;                            // the heading rule: angles turn clockwise
  bool withStart = false;                            // import: the table's Start too
  bool route = false;                                // check: the route checks as warnings
  bool strict = false;                               // check: warnings make the exit code 1
  bool inPlace = false;
  bool raw = false;
  bool renumber = false;
  bool allowEmpty = false;
  bool force = false;
  bool into = false;  // new: the block into the script OUT holds
  bool help = false;
};

// The tool's own tables, which its help, its manual page and its completion
// for bash are made from. The commands, in the order of their names:
std::vector<std::string> commandNames();
// The long names of the options `command` takes, without "--", in order.
std::vector<std::string> commandOptions(const std::string& command);
// The short form of a long option ("-m" for "mission"); empty for none.
std::string shortOption(const std::string& option);
// Whether the long option takes a value.
bool optionTakesValue(const std::string& option);
// The values an option of `command` takes from a fixed set (--format,
// --plan), in the order the help gives them; empty for any other option.
std::vector<std::string> optionChoices(const std::string& command, const std::string& option);
// Choices as a message gives them: "table, csv or json".
std::string choicesText(const std::vector<std::string>& choices);

// Reads the arguments after the program name. A value may begin with a minus
// sign: "--x -12,5" and "--x=-12,5" mean the same.
Arguments parseArguments(const std::vector<std::string>& words);

}  // namespace pennaril::cli
