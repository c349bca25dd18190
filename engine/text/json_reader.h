// A small reader of JSON text, enough for the checkpoint files `list` writes.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pennaril {

struct JsonValue;
using JsonObject = std::map<std::string, JsonValue>;
using JsonArray = std::vector<JsonValue>;

// A JSON value; numbers keep the text they were written with.
struct JsonValue {
  enum class Kind { Null, Boolean, Number, String, Array, Object };
  Kind kind = Kind::Null;
  std::string text;  // a string's characters, a number's digits, "true"/"false"
  std::shared_ptr<JsonArray> array;
  std::shared_ptr<JsonObject> object;
};

class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Arrays and objects nest at most this deep.
inline constexpr int kJsonDepthLimit = 64;

// Reads one JSON value filling the whole text. Raises JsonError naming the
// line of the first fault.
JsonValue readJson(std::string_view text);

// A JSON string literal for `text`.
std::string jsonString(std::string_view text);

}  // namespace pennaril
