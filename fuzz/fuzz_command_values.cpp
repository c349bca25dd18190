// The command line's readers of values and of --calibrate, through the
// commands as given: `set --x=VALUE` either refuses with a usage error or
// writes VALUE, which `list` then shows as it was given (a number in JSON
// when it reads as one); `map --calibrate=TEXT` refuses exactly the texts
// that are no eight numbers in range of two points that give a scale, and
// otherwise draws a well-formed picture with finite numbers.
#include <cstdint>
#include <sstream>

#include "arguments.h"
#include "commands.h"
#include "fuzz_support.h"
#include "script/image_calibration.h"
#include "script/value_number.h"
#include "strict_readers.h"
#include "text/json_reader.h"

using namespace pennaril;
using namespace pennaril::cli;
using namespace pennaril::fuzz;

namespace {

const std::string& sample() {
  static const std::string path = [] {
    const std::string p = scratchPath("sample.txt");
    writeFile(p, readFile(PENNARIL_EXAMPLES_DIR "/ten-missions.txt"));
    return p;
  }();
  return path;
}

const std::string& picture() {
  static const std::string path = [] {
    const std::string p = scratchPath("world.png");
    writeFile(p,
              std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x40\0\0\0\x20\x08\x02\0\0\0", 29));
    return p;
  }();
  return path;
}

// The command's standard output, or nothing when it refused with a usage error.
std::optional<std::string> run(const std::vector<std::string>& words) {
  std::ostringstream out;
  try {
    runCommand(parseArguments(words), out);
  } catch (const UsageError&) {
    return std::nullopt;
  }
  return out.str();
}

const JsonValue& member(const JsonValue& object, const std::string& name) {
  require(object.kind == JsonValue::Kind::Object && object.object->count(name) == 1,
          "the list has no \"" + name + "\"");
  return object.object->at(name);
}

void setValue(const std::string& option, bool start, const std::string& value) {
  const std::optional<std::string> edited =
      run({"set", sample(), "-m", "1", "-c", start ? "start" : "1", "--" + option + "=" + value,
           "-o", "-"});
  if (!edited) return;
  const std::string path = scratchPath("edited.txt");
  writeFile(path, *edited);
  const std::optional<std::string> json = run({"list", path, "-m", "1", "--format", "json"});
  require(json.has_value(), "list refused a script that set wrote");
  if (const auto problem = jsonProblem(*json)) fail("list wrote no JSON: " + *problem);
  const JsonValue document = readJson(*json);
  static const std::size_t checkpoints = [] {
    const JsonValue before = readJson(*run({"list", sample(), "-m", "1", "--format", "json"}));
    return member(before, "checkpoints").array->size();
  }();
  const JsonValue& list = member(document, "checkpoints");
  require(list.array->size() == checkpoints, "set changed the number of checkpoints");
  const JsonValue& entry = start ? member(document, "start") : list.array->front();
  require(member(entry, option + "_text").text == value, "the value set is not the value listed");
  const bool number = valueAsNumber(value).has_value();
  require((member(entry, option).kind == JsonValue::Kind::Number) == number,
          "a value listed as a number against the rule");
}

void calibrate(const std::string& text) {
  const std::optional<std::string> svg = run(
      {"map", sample(), "-m", "1", "--background", picture(), "--calibrate=" + text, "-o", "-"});
  bool usable = false;
  if (const auto references = ImageCalibration::readReferences(text)) {
    try {
      ImageCalibration::fromReferences(references->first, references->second);
      usable = true;
    } catch (const CalibrationError&) {
    }
  }
  require(svg.has_value() == usable, "a calibration taken or refused against the rule");
  if (!svg) return;
  const XmlRead read = readXml(*svg);
  require(read.problem.empty(), "the picture is no XML: " + read.problem);
  bool image = false;
  for (const XmlElement& element : read.elements) {
    if (const auto bad = nonFiniteAttribute(element)) fail("a number is not finite: " + *bad);
    image = image || element.name == "image";
  }
  require(image, "a calibrated picture without its image");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  const unsigned what = input.choice(5);
  const bool start = input.choice(2) == 0;
  const std::string text(input.rest());
  if (what == 4) {
    calibrate(text);
  } else if (what == 3) {
    setValue("angle", true, text);
  } else {
    setValue(std::string(1, "xyz"[what]), start, text);
  }
  return 0;
}
