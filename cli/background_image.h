// A picture of the game world for the SVG route: its size, read from the
// PNG or JPEG header, and the reference the SVG uses for it.
#pragma once

#include <string>
#include <string_view>

#include "script/checkpoint_table.h"

namespace pennaril::cli {

struct PictureFile {
  int width = 0, height = 0;
  std::string mediaType;  // "image/png" or "image/jpeg"
};

// Raises FormatError when the bytes are no PNG or JPEG picture with a size.
PictureFile readPictureHeader(std::string_view bytes);

// The picture inside the SVG: a data URI with the bytes in base64.
std::string dataUri(const PictureFile& picture, std::string_view bytes);

// A link to the file as given: forward slashes, and every byte that may not
// stand in a URI as %XX, so that spaces and letters outside ASCII survive.
std::string fileLink(std::string_view path);

// The link an SVG written to `svg` holds to the picture at `picture` (both
// as given on the command line): relative to the SVG's folder, so that the
// two can move together; an absolute file URI when the SVG goes to standard
// output ("-") or no relative way exists (another drive).
std::string pictureLink(const std::string& picture, const std::string& svg);

}  // namespace pennaril::cli
