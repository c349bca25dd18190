/*
 * Builds the texts the command-line tool prints about itself: the help of one command, the general
 * help and the version. Option descriptions that several commands share are constants, and a table
 * keyed by command name joins them with each command's own usage, description and examples.
 * helpText looks a name up there; for a name it does not find it makes the general help, taking
 * the top usage lines of each entry through usageLines. An entry's layout is therefore read by
 * code as well as by people, and its indentation must keep to the rule usageLines tests.
 */
#include "help_texts.h"

#include <map>

namespace pennaril::cli {

namespace {

// helpText adds this to both kinds of help, so no table entry carries it. The line break in front
// makes a blank line, as the text before it already ends with a break of its own.
const char* const kExitCodes =
    "\nExit codes: 0 done, 1 problems found (check; warnings too with --strict) or differences\n"
    "(diff), 2 usage error, 3 file or format error.\n";

// The shared option pieces each end with a line break, so they can be joined in any order, and
// their descriptions start after 25 characters, continuation lines included. diff words its own
// -m, because there the option is not required and also leaves out the lines outside the blocks.
// The accepted numbers stand there and at the end of helpText as well, so a change of range has to
// be made in all three places.
const char* const kMissionOption =
    "  -m, --mission MISSION  1 to 10, a label number 72 to 81, or a mission name\n";
// For the commands that edit a script and put the result into OUT or back into FILE. new and map
// describe -o themselves: new may meet a file that exists and has --force and --into for that
// case, and map writes a picture, not a script. FILE - is standard input, which leaves no file to
// replace, hence the note on --in-place.
const char* const kWriteOptions =
    "  -o, --output OUT       write the edited script to OUT (- writes it to standard output)\n"
    "  --in-place             replace FILE itself (not with FILE -)\n";
// Shared by set, add and insert. The angle is not among these, as only the Start entry has one;
// set adds --angle itself. By this text -12,5 has the right form, while 12.5 has a point where the
// comma belongs.
const char* const kValueOptions =
    "  --x V, --y V, --z V    a coordinate, typed as in the window: digits, one comma,\n"
    "                         a leading minus sign\n";
// Goes with kValueOptions in set, add and insert. import words its own --raw, as its values come
// from a table, where a number with a decimal point is otherwise rounded and given a comma.
const char* const kRawOption =
    "  --raw                  write values as they stand (never a control character)\n";
// The last option in every entry, so the examples after it begin with a line break of their own to
// leave a blank line. For show it is the only option.
const char* const kHelpOption = "  -h, --help             show this help\n";
// For insert, transform, aim-start, map and check, whose results can depend on where an angle
// points. The two options work together: with --heading-zero 90, angle 0 points left on the map,
// and an angle of 90 then points down, or up with --clockwise. The zero itself is measured
// counter-clockwise in both cases.
const char* const kHeadingOptions =
    "  --heading-zero DEG     where angle 0 points, in degrees counter-clockwise from up\n"
    "                         the map (0 by default)\n"
    "  --clockwise            angles turn clockwise (counter-clockwise by default)\n";
// For insert, transform and aim-start, which work on a plan without drawing it; map has its own
// wording, as there the axes are the ones drawn. With spreads of 500 on X, 20 on Y and 300 on Z,
// the default is xz and Y is the height.
const char* const kPlanOption =
    "  --plan PLAN            the map's two axes: xy, xz or yz (by default the two with\n"
    "                         the largest spread; the third is the height)\n";
// A paragraph of the description, not an option; insert, move and reverse put it right before
// their options. The indent of two spaces marks it as description for usageLines. It ends with a
// single line break, so those entries go on with a break before "Options:". delete leaves it out,
// because there the records are renumbered only with --renumber.
const char* const kRouteOrder =
    "  The records are then numbered 0, 1, 2 ... in block order, with the count line\n"
    "  set, so that the game follows the list.\n";

// The help of each command under the name typed for it. Callers get a reference to one table that
// lives until the program ends, so nothing is copied and references into it stay good. A command
// added to the tool needs an entry here: without one, helpText answers its name with the general
// help, and the list of commands there leaves it out.
const std::map<std::string, std::string>& commandHelps() {
  // Static inside the function, so the table is built once, on the first call. The map sorts by
  // name, so the general help lists add first and transform last, whatever the order below. An
  // entry's usage begins at the margin, the lines that continue it are indented by three spaces or
  // more, and the description by two. Each entry starts with a std::string because + cannot join
  // two plain literals or pointers; literals that stand side by side are joined by the compiler
  // before that.
  static const std::map<std::string, std::string> helps = {
      {"missions",
       std::string("pennaril-cli missions FILE [--format table|csv|json]\n"
                   "  The ten missions of FILE: number, name, label, the block's first and last\n"
                   "  line, and its number of checkpoints. Blocks that overlap are marked; a\n"
                   "  block without its end line names the mission it runs into.\n\n"
                   "Options:\n"
                   "  --format FORMAT        table (the default), csv or json\n") +
           kHelpOption +
           "\nExamples:\n"
           "  pennaril-cli missions script.txt\n"
           "  pennaril-cli missions script.txt --format json | jq '.[].checkpoints'\n"},
      {"list",
       std::string("pennaril-cli list FILE -m MISSION [--format table|csv|json]\n"
                   "  The Start entry (X, Y, Z, angle) and every checkpoint (list number, record\n"
                   "  number, X, Y, Z) of the mission, signs applied, values as they stand.\n"
                   "  In JSON each value is a number when it reads as one, with its text beside\n"
                   "  it (\"x\": -156.46, \"x_text\": \"-156,46\").\n\n"
                   "Options:\n") +
           kMissionOption + "  --format FORMAT        table (the default), csv or json\n" +
           kHelpOption +
           "\nExamples:\n"
           "  pennaril-cli list script.txt -m \"Cargo Haul\"\n"
           "  pennaril-cli list script.txt -m 3 --format csv > wood.csv\n"
           "  pennaril-cli list - -m 1 --format json < script.txt\n"},
      {"set",
       std::string(
           "pennaril-cli set FILE -m MISSION -c CHECKPOINT [--x V] [--y V] [--z V] [--angle V]\n"
           "                 (-o OUT | --in-place) [--raw]\n"
           "  Writes values into the Start entry (-c start; the angle only there) or into\n"
           "  the checkpoint that `list` shows as number CHECKPOINT.\n\n"
           "Options:\n") +
           kMissionOption + "  -c, --checkpoint CHECKPOINT  start, or the number `list` shows\n" +
           kValueOptions + "  --angle V              the Start entry's angle\n" + kWriteOptions +
           kRawOption + kHelpOption +
           "\nExamples:\n"
           "  pennaril-cli set script.txt -m 1 -c 2 --x -12,5 --z 40 -o edited.txt\n"
           "  pennaril-cli set script.txt -m 1 -c start --angle -90 --in-place\n"},
      {"add",
       std::string("pennaril-cli add FILE -m MISSION [--x V] [--y V] [--z V] (-o OUT | --in-place) "
                   "[--raw]\n"
                   "  Adds a checkpoint after the last one, at 0, 0, 0 unless values are given.\n\n"
                   "Options:\n") +
           kMissionOption + kValueOptions + kWriteOptions + kRawOption + kHelpOption +
           "\nExamples:\n"
           "  pennaril-cli add script.txt -m 1 --x 100 --y 0 --z -25,5 --in-place\n"
           "  pennaril-cli add script.txt -m \"Take Off\" -o - > edited.txt\n"},
      {"delete",
       std::string("pennaril-cli delete FILE -m MISSION -c CHECKPOINT [--renumber] "
                   "(-o OUT | --in-place)\n"
                   "  Deletes a checkpoint; with --renumber the rest are renumbered at once.\n\n"
                   "Options:\n") +
           kMissionOption + "  -c, --checkpoint CHECKPOINT  the number `list` shows\n" +
           "  --renumber             number the remaining records 0, 1, 2 ... at once\n" +
           kWriteOptions + kHelpOption +
           "\nExamples:\n"
           "  pennaril-cli delete script.txt -m 1 -c 1 --renumber --in-place\n"
           "  pennaril-cli delete script.txt -m 4 -c 3 -o edited.txt\n"},
      {"renumber", std::string("pennaril-cli renumber FILE -m MISSION (-o OUT | --in-place)\n"
                               "  Numbers the checkpoint records 0, 1, 2 ... in block order.\n\n"
                               "Options:\n") +
                       kMissionOption + kWriteOptions + kHelpOption +
                       "\nExamples:\n"
                       "  pennaril-cli renumber script.txt -m 1 --in-place\n"
                       "  pennaril-cli renumber script.txt -m Docking -o - | less\n"},
      {"import",
       std::string(
           "pennaril-cli import FILE -m MISSION --from CHECKPOINTS.csv|.json "
           "(-o OUT | --in-place)\n"
           "                    [--with-start] [--raw] [--allow-empty]\n"
           "  Replaces all checkpoints of the mission by those of the table, which has the\n"
           "  form `list --format csv` or `list --format json` writes; columns it does not\n"
           "  know are ignored. CSV may be separated by commas, semicolons or tabs (told\n"
           "  from the header row). A text in the script's form (\"12,50\", or \"x_text\"\n"
           "  when it reads as its number in JSON) is taken as it stands; any other number\n"
           "  (a decimal point, a number edited with jq) is rounded to two decimals and\n"
           "  written with the decimal comma. Every value that cannot be taken is reported\n"
           "  as FILE:ROW:COLUMN (in JSON, the checkpoint's number and the key), all of\n"
           "  them, before anything is written. Tables are read as UTF-8, or UTF-16 with a\n"
           "  byte-order mark. The Start record and every other line stay, unless\n"
           "  --with-start; a table whose Start differs is then noted on standard error.\n\n"
           "Options:\n") +
           kMissionOption +
           "  --from TABLE           the CSV or JSON table (a name ending in .json is JSON;\n"
           "                         - reads standard input, JSON when it begins with {)\n" +
           kWriteOptions +
           "  --with-start           take the table's Start (X, Y, Z and angle) as well\n"
           "  --raw                  write values as they stand (a decimal point stays)\n"
           "  --allow-empty          a table without checkpoints deletes them all\n" +
           kHelpOption +
           "\nExamples:\n"
           "  pennaril-cli import script.txt -m 3 --from wood.csv --in-place\n"
           "  pennaril-cli import script.txt -m 3 --from wood.json -o edited.txt\n"
           "  pennaril-cli list script.txt -m 4 --format json |\n"
           "      jq '.start.x += 150 | .checkpoints[].x += 150' |\n"
           "      pennaril-cli import script.txt -m 4 --from - --with-start --in-place\n"},
      {"insert",
       std::string("pennaril-cli insert FILE -m MISSION -c CHECKPOINT [--x V] [--y V] [--z V]\n"
                   "                    [--plan PLAN] [--heading-zero DEG] [--clockwise]\n"
                   "                    (-o OUT | --in-place) [--raw]\n"
                   "  Inserts a checkpoint after CHECKPOINT (start: before checkpoint 1): midway\n"
                   "  between it and the next; after the last, the last leg once more; with\n"
                   "  only the Start, 10 units along its heading on the plan. Values given take\n"
                   "  the place of the computed ones; computed values are rounded to two\n"
                   "  decimals.\n") +
           kRouteOrder + "\nOptions:\n" + kMissionOption +
           "  -c, --checkpoint CHECKPOINT  start, or the number `list` shows\n" + kValueOptions +
           kPlanOption + kHeadingOptions + kWriteOptions + kRawOption + kHelpOption +
           "\nExamples:\n"
           "  pennaril-cli insert script.txt -m Docking -c 2 --in-place\n"
           "  pennaril-cli insert script.txt -m 1 -c start --z 40 -o edited.txt\n"},
      {"move",
       std::string(
           "pennaril-cli move FILE -m MISSION -c CHECKPOINT --to PLACE (-o OUT | --in-place)\n"
           "  Moves a checkpoint to another place in the route: PLACE is its number after\n"
           "  the move. The Start stays first.\n") +
           kRouteOrder + "\nOptions:\n" + kMissionOption +
           "  -c, --checkpoint CHECKPOINT  the number `list` shows\n"
           "  --to PLACE             1 to the number of checkpoints\n" +
           kWriteOptions + kHelpOption +
           "\nExamples:\n"
           "  pennaril-cli move script.txt -m Docking -c 5 --to 3 --in-place\n"
           "  pennaril-cli move script.txt -m 1 -c 1 --to 4 -o edited.txt\n"},
      {"reverse", std::string("pennaril-cli reverse FILE -m MISSION (-o OUT | --in-place)\n"
                              "  Puts the checkpoints in reverse order; the Start stays.\n") +
                      kRouteOrder + "\nOptions:\n" + kMissionOption + kWriteOptions + kHelpOption +
                      "\nExamples:\n"
                      "  pennaril-cli reverse script.txt -m Docking --in-place\n"
                      "  pennaril-cli reverse script.txt -m 3 -o - | pennaril-cli list - -m 3\n"},
      {"transform",
       std::string(
           "pennaril-cli transform FILE -m MISSION [--scale F] [--rotate DEG]\n"
           "                       [--dx D] [--dy D] [--dz D] [--plan PLAN]\n"
           "                       [--heading-zero DEG] [--clockwise] (-o OUT | --in-place)\n"
           "  Scales the route by F about the Start, then rotates it by DEG degrees about\n"
           "  the Start on the plan (counter-clockwise as the map draws it; the Start's\n"
           "  angle turns with it), then moves it by D on each axis, the Start with it.\n"
           "  Sums are exact; results are rounded to two decimals; an axis that does not\n"
           "  change keeps its text.\n\n"
           "Options:\n") +
           kMissionOption +
           "  --scale F              a factor above 0 (1 by default)\n"
           "  --rotate DEG           degrees (0 by default)\n"
           "  --dx D, --dy D, --dz D the move on each axis (0 by default)\n"
           "                         (numbers with a decimal comma or point)\n" +
           kPlanOption + kHeadingOptions + kWriteOptions + kHelpOption +
           "\nExamples:\n"
           "  pennaril-cli transform script.txt -m Docking --dx 150 --dz 20 --in-place\n"
           "  pennaril-cli transform script.txt -m 1 --rotate 90 --scale 1,5 -o edited.txt\n"},
      {"aim-start",
       std::string("pennaril-cli aim-start FILE -m MISSION [--plan PLAN] [--heading-zero DEG]\n"
                   "                       [--clockwise] (-o OUT | --in-place)\n"
                   "  Turns the Start's angle to point at checkpoint 1 on the plan, in whole\n"
                   "  degrees from -179 to 180, under the heading rule.\n\n"
                   "Options:\n") +
           kMissionOption + kPlanOption + kHeadingOptions + kWriteOptions + kHelpOption +
           "\nExamples:\n"
           "  pennaril-cli aim-start script.txt -m Docking --in-place\n"
           "  pennaril-cli aim-start script.txt -m 1 --clockwise --heading-zero 90 -o "
           "edited.txt\n"},
      {"new", std::string("pennaril-cli new -m MISSION -o OUT [--force | --into]\n"
                          "  Writes a new mission block with a Start record and one checkpoint at\n"
                          "  0, 0, 0. A file OUT that exists is left alone unless an option says\n"
                          "  what to do with it.\n\n"
                          "Options:\n") +
                  kMissionOption +
                  "  -o, --output OUT       the file to write (- writes to standard output)\n"
                  "  --force                replace OUT when it exists, a script too: the\n"
                  "                         whole file becomes the new block\n"
                  "  --into                 put the new block into the script OUT holds, in\n"
                  "                         place of the mission's block, or after the last\n"
                  "                         block when it has none; every other line stays\n" +
                  kHelpOption +
                  "\nExamples:\n"
                  "  pennaril-cli new -m \"Take Off\" -o take-off.txt\n"
                  "  pennaril-cli new -m 10 -o -\n"
                  "  pennaril-cli new -m Docking -o script.txt --into\n"},
      {"map",
       std::string(
           "pennaril-cli map FILE -m MISSION -o OUT.svg [--plan xy|xz|yz] [--size WxH]\n"
           "                 [--background IMAGE [--calibrate X1;Y1;PX1;PY1;X2;Y2;PX2;PY2]\n"
           "                 [--embed]] [--heading-zero DEG] [--clockwise] [--all]\n"
           "                 [--profile]\n"
           "pennaril-cli map FILE --all -o OUT.svg [--plan xy|xz|yz] [--size WxH] ...\n"
           "  Draws the mission's route as an SVG picture: the Start point with its\n"
           "  heading, the numbered checkpoints, the route through them in list order\n"
           "  and the finish. Each point is a <circle> with data-entry, data-x, data-y\n"
           "  and data-z holding the values as `list` prints them.\n\n"
           "Options:\n") +
           kMissionOption +
           "  -o, --output OUT.svg   the picture to write (- writes to standard output)\n"
           "  --plan PLAN            the two axes drawn: xy, xz or yz (by default the two\n"
           "                         with the largest spread; the third is the height)\n"
           "  --size WxH             the picture's size in pixels (800x600 by default)\n"
           "  --background IMAGE     a PNG or JPEG picture of the world under the route\n"
           "  --calibrate REFS       two points of the picture: their world values on the\n"
           "                         plan's two axes (X;Y on xy, X;Z on xz, Y;Z on yz), then\n"
           "                         pixel X;Y, for each (eight numbers; a world value may\n"
           "                         have a decimal comma or point); without it the picture\n"
           "                         lies over the route, centred on it and just covering it\n"
           "  --embed                put the picture into the SVG instead of linking to it\n"
           "  --all                  every mission's route, each in a <g class=\"mission\">\n"
           "                         with data-mission and data-name, the others faint\n"
           "                         under MISSION's; without -m all ten alike, the plan\n"
           "                         the widest of them all\n"
           "  --profile              the height along the route under the map: the axis\n"
           "                         the plan leaves out against the distance along the\n"
           "                         3-D legs, each point with data-entry, data-distance\n"
           "                         and data-height, in <g class=\"profile\">; the picture\n"
           "                         grows by 130 pixels\n" +
           kHeadingOptions + kHelpOption +
           "\nExamples:\n"
           "  pennaril-cli map script.txt -m \"Cargo Haul\" -o cargo-haul.svg\n"
           "  pennaril-cli map script.txt -m 3 --plan xz --size 1200x900 -o - > wood.svg\n"
           "  pennaril-cli map script.txt -m 4 --all --profile -o docking.svg\n"
           "  pennaril-cli map script.txt --all -o all-routes.svg\n"
           "  pennaril-cli map script.txt -m 1 --background world.png --embed\n"
           "      --calibrate \"-500;500;0;0;500;-500;1024;1024\" -o cargo-haul.svg\n"},
      {"diff",
       std::string(
           "pennaril-cli diff OLD NEW [-m MISSION] [--format text|json]\n"
           "  What changed from OLD to NEW, mission by mission: the Start's values and\n"
           "  angle, each checkpoint changed (every axis that differs), inserted or\n"
           "  deleted, the checkpoints matched by their values so that one inserted\n"
           "  checkpoint is one line; a block missing or unreadable in one file and why;\n"
           "  and how many other lines differ, in each block and outside the ten.\n"
           "  A deleted checkpoint has its number in OLD, every other its number in NEW.\n"
           "  Values compare as text; the files' encodings and line breaks do not count.\n"
           "  In JSON: {\"old\", \"new\", \"equal\", \"missions\": [{\"name\", \"number\",\n"
           "  \"state\", \"old_block\", \"new_block\", \"old_problem\", \"new_problem\",\n"
           "  \"changes\": [{\"kind\", \"entry\", \"number\", \"axis\", \"before\", \"after\"}],\n"
           "  \"other_lines\"}], \"other_lines\"}.\n\n"
           "Options:\n"
           "  -m, --mission MISSION  only this mission (1 to 10, a label number 72 to 81, or a\n"
           "                         name); the lines outside the blocks are not compared\n"
           "  --format FORMAT        text (the default) or json\n") +
           kHelpOption +
           "\nExamples:\n"
           "  pennaril-cli diff old.txt script.txt\n"
           "  pennaril-cli diff old.txt script.txt -m Docking --format json\n"
           "  git show HEAD:script.txt | pennaril-cli diff - script.txt\n"},
      {"show",
       std::string("pennaril-cli show FILE\n"
                   "  The ten missions as plain text, a line per entry: the Start's values\n"
                   "  and angle, each checkpoint's values and the length of the leg to it.\n"
                   "  The same bytes whatever the file's encoding and line breaks, for\n"
                   "  git's textconv (diff.pennaril.textconv \"pennaril-cli show\").\n\n"
                   "Options:\n") +
           kHelpOption +
           "\nExamples:\n"
           "  pennaril-cli show script.txt\n"
           "  git config diff.pennaril.textconv \"pennaril-cli show\"\n"},
      {"check",
       std::string("pennaril-cli check FILE... [--format text|json] [--route [--strict]]\n"
                   "                   [--heading-zero DEG] [--clockwise]\n"
                   "  Reports every problem found in the ten mission blocks of each file, as\n"
                   "  FILE:LINE: mission NAME: message, blocks that overlap and second blocks\n"
                   "  with the same label. A file that cannot be read is said on the error\n"
                   "  output (and in JSON), the other files are still checked, and the exit\n"
                   "  code is 3.\n\n"
                   "Options:\n"
                   "  --format FORMAT        text (the default) or json\n"
                   "  --route                also warn of what a racer would notice: consecutive\n"
                   "                         points closer than 10, a leg longer than 3 times the\n"
                   "                         median leg, a checkpoint 25 above or below its\n"
                   "                         neighbours, a start heading more than 90 degrees\n"
                   "                         away from the first checkpoint\n"
                   "                         (FILE:LINE: mission NAME: warning: message)\n"
                   "  --strict               warnings make the exit code 1 too\n") +
           kHeadingOptions + kHelpOption +
           "\nExamples:\n"
           "  pennaril-cli check script.txt\n"
           "  pennaril-cli check *.txt --format json\n"
           "  pennaril-cli check script.txt --route --strict\n"},
  };
  return helps;
}

// A command's whole usage, indented: its first line and the lines that go on
// with it (indented further than the two spaces of the description after it).
std::string usageLines(const std::string& help) {
  std::string usage;
  // start is the first character of the line at hand and moves on only at the end of the body. A
  // help that ends with a line break brings it to size(), which ends the loop without an empty
  // line added; an empty help gives an empty usage.
  for (std::size_t start = 0; start < help.size();) {
    const std::size_t end = help.find('\n', start);
    // The line without its break. On a last line that has none, end is npos and the count very
    // large, and substr cuts it to what is left.
    const std::string line = help.substr(start, end - start);
    // The first line is taken whatever its indent, later ones only from three spaces up. For set,
    // the second line, with (-o OUT, is indented far enough and is taken; the third begins with
    // two spaces and "Writes", and stops the loop. A description indented by one more space would
    // be listed as usage.
    if (start > 0 && !line.starts_with("   ")) break;
    // Continuation lines get the two spaces too, so they stay aligned under the first one. The
    // break that substr left out is put back.
    usage += "  " + line + "\n";
    // Must come before the step below: npos + 1 wraps to 0, which would start again at the first
    // line and never end.
    if (end == std::string::npos) break;
    // Steps over the break. Without the + 1 the next search would stop at the same break and give
    // an empty line, which would end the usage too early.
    start = end + 1;
  }
  return usage;
}

}  // namespace

// A name without an entry is no error here and gets the general help, so a caller that wants to
// refuse an unknown command must do so itself. Both kinds of help end with the exit codes and a
// line break, and can be written as they stand.
std::string helpText(const std::string& command) {
  // A reference, as plain auto would copy the whole table on each call.
  const auto& helps = commandHelps();
  // count goes first because at() throws std::out_of_range for a missing key, and operator[]
  // cannot be used on a const map. The + makes a new string, so the exit codes are never added to
  // the table's own entry.
  if (helps.count(command)) return helps.at(command) + kExitCodes;
  std::string text =
      "pennaril-cli: edit the race checkpoints of a script file without the window.\n\n"
      "Commands:\n";
  // The usage is cut from the entries, so an option changed in an entry's top lines shows here
  // without a second edit. Each piece ends with a line break and can follow the one before
  // directly.
  for (const auto& [name, help] : helps) text += usageLines(help);
  // version has no entry in the table, so its line is written here by hand, indented as usageLines
  // does it, and asking for the help of version gives this general text. What follows explains the
  // words the usage lines leave open, such as MISSION and CHECKPOINT. The rules for values repeat
  // kValueOptions and kRawOption in short, so a changed rule has to be changed in both places.
  text +=
      "  pennaril-cli version | --version\n"
      "\nMISSION is 1 to 10, a label number 72 to 81, or a mission name in any letter case.\n"
      "CHECKPOINT is `start` or the number `list` shows for a checkpoint.\n"
      "Values are text: digits, at most one decimal comma and a leading minus sign, as typed\n"
      "in the window; --raw writes a value as it stands (but never a control character).\n"
      "Writing saves atomically in the file's encoding.\n"
      "FILE - reads standard input; -o - writes standard output.\n"
      "`pennaril-cli COMMAND --help` shows a command's options and examples.\n";
  return text + kExitCodes;
}

// One line with its break, ready to write. PENNARIL_VERSION has to be text, such as a string
// literal: a bare whole number could not be added to the std::string and would not compile. The
// std::string in front is needed too, as two literals cannot be joined with +.
std::string versionText() {
  return std::string("pennaril-cli ") + PENNARIL_VERSION + "\n";
}

}  // namespace pennaril::cli
