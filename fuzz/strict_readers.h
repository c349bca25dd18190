// Strict readers of the outputs, written from the XML 1.0 and JSON (RFC 8259)
// grammars, for the fuzz targets to check what the writers give: a document
// they refuse is one no standard parser takes either.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pennaril::fuzz {

struct XmlElement {
  std::string name;
  std::map<std::string, std::string> attributes;  // values with references resolved
  std::string text;                               // the character data directly inside
};

// The elements of a well-formed XML document in document order, or why it is not one.
struct XmlRead {
  std::vector<XmlElement> elements;
  std::string problem;  // empty when well-formed
};
XmlRead readXml(std::string_view document);

// The first attribute of an SVG element holding coordinates, sizes or a
// transform whose text has "inf" or "nan" in it, or nothing.
std::optional<std::string> nonFiniteAttribute(const XmlElement& element);

// Why `document` is no JSON text in UTF-8 (NaN, Infinity and every other
// extension refused), or nothing.
std::optional<std::string> jsonProblem(std::string_view document);

// Whether `text` is UTF-8 without surrogates.
bool validUtf8(std::string_view text);

}  // namespace pennaril::fuzz
