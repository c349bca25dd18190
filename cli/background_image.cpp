/*
 * Finds the pixel size of a PNG or JPEG picture from its header bytes and builds the reference by
 * which an SVG shows it, either as embedded data or as a link. The picture data itself is not
 * decoded. pictureLink makes both paths absolute, tries for a relative link and falls back to a
 * file URI; either way the text goes through fileLink for its escaping.
 */
#include "background_image.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "text/file_path.h"

namespace pennaril::cli {

namespace {

// Does no bounds check: the caller makes sure that at + count lies within bytes. The cast keeps a
// byte of 0x80 or more from turning negative. Bytes 01 02 give 258; a count of up to 4 fits the
// result.
std::uint32_t bigEndian(std::string_view bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int k = 0; k < count; ++k) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
  }
  return value;
}

// The upper bound, 16777216, keeps both numbers well within int, to which the callers cast them.
bool isPositiveSize(std::uint32_t width, std::uint32_t height) {
  return width > 0 && height > 0 && width < (1u << 24) && height < (1u << 24);
}

// The frame header of a JPEG file holds the size: start-of-frame markers C0
// to CF but C4 (Huffman tables), C8 (reserved) and CC (arithmetic coding).
bool isFrameMarker(unsigned char marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

}  // namespace

PictureFile readPictureHeader(std::string_view bytes) {
  constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
  // The 8 signature bytes are followed by a 4-byte chunk length and the type "IHDR" at 12. Width
  // at 16 and height at 20 end at byte 24, hence the length test.
  if (bytes.starts_with(kPngSignature) && bytes.size() >= 24 && bytes.substr(12, 4) == "IHDR") {
    const std::uint32_t width = bigEndian(bytes, 16, 4), height = bigEndian(bytes, 20, 4);
    if (isPositiveSize(width, height)) {
      return {static_cast<int>(width), static_cast<int>(height), "image/png"};
    }
  }
  if (bytes.size() >= 4 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xD8) {
    // Steps past the two start bytes FF D8; from here on, at stands on the FF that opens a
    // segment.
    std::size_t at = 2;
    while (at + 4 <= bytes.size() && static_cast<unsigned char>(bytes[at]) == 0xFF) {
      const auto marker = static_cast<unsigned char>(bytes[at + 1]);
      if (marker == 0xFF) {  // fill byte
        ++at;
        continue;
      }
      const std::uint32_t length = bigEndian(bytes, at + 2, 2);
      // After marker, length and one further byte come the height at +5 and the width at +7, in
      // that order, so 9 bytes must be there.
      if (isFrameMarker(marker) && at + 9 <= bytes.size()) {
        const std::uint32_t height = bigEndian(bytes, at + 5, 2),
                            width = bigEndian(bytes, at + 7, 2);
        if (isPositiveSize(width, height)) {
          return {static_cast<int>(width), static_cast<int>(height), "image/jpeg"};
        }
        break;
      }
      // The length counts its own two bytes, so a smaller one is malformed. The marker's two bytes
      // are not counted: a segment at 2 with length 16 puts the next one at 20.
      if (length < 2) break;
      at += 2 + length;
    }
  }
  throw FormatError("the background is no PNG or JPEG picture whose size can be read");
}

std::string dataUri(const PictureFile& picture, std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string uri = "data:" + picture.mediaType + ";base64,";
  // Each started group of three bytes becomes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
  uri.reserve(uri.size() + (bytes.size() + 2) / 3 * 4);
  for (std::size_t at = 0; at < bytes.size(); at += 3) {
    const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      group = group << 8 | (k < count ? static_cast<unsigned char>(bytes[at + k]) : 0u);
    }
    for (std::size_t k = 0; k < 4; ++k) {
      // A group of count bytes yields count + 1 digits and is padded with "=". The single byte "M"
      // (0x4D) becomes "TQ==".
      uri += k <= count ? kDigits[(group >> (18 - 6 * k)) & 0x3F] : '=';
    }
  }
  return uri;
}

std::string fileLink(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // A drive letter would read as a URI scheme.
  const bool drive = path.size() >= 2 && path[1] == ':';
  std::string link = drive ? "file:///" : "";
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') ||
                       std::string_view("-._~/").find(c) != std::string_view::npos ||
                       (c == ':' && drive);
    if (c == '\\') {
      link += '/';
    } else if (plain) {
      link += c;
    } else {
      link += '%';
      link += kHex[byte >> 4];
      link += kHex[byte & 0xF];
    }
  }
  return link;
}

namespace {

namespace fs = std::filesystem;

// The path made absolute and free of "." and ".." steps (links stay as they are).
fs::path absoluteClean(const std::string& path) {
  // With an error code, absolute reports failure instead of throwing, and the path is then used as
  // given. The normalising works on the text alone, so the SVG need not exist yet.
  std::error_code error;
  fs::path absolute = fs::absolute(pathFromUtf8(path), error);
  if (error) absolute = pathFromUtf8(path);
  return absolute.lexically_normal();
}

// "file:///C:/a/b.png" on Windows, "file:///a/b.png" elsewhere, "file://server/share/b.png"
// for a network share.
std::string absoluteFileUri(const fs::path& absolute) {
  const std::string link = fileLink(utf8FromPath(absolute));
  if (link.starts_with("file:")) return link;  // a drive letter
  // A share's path brings its own two slashes; a path with one leading slash gets two more in
  // front.
  return link.starts_with("//") ? "file:" + link : "file://" + link;
}

}  // namespace

// With the picture at "img/map.png" and the SVG at "out/route.svg" the link is "../img/map.png":
// the way starts from the SVG's folder, not from the working directory.
std::string pictureLink(const std::string& picture, const std::string& svg) {
  const fs::path target = absoluteClean(picture);
  if (svg == "-") return absoluteFileUri(target);
  const fs::path folder = absoluteClean(svg).parent_path();
  if (target.root_name() != folder.root_name()) return absoluteFileUri(target);
  const fs::path relative = target.lexically_relative(folder);
  // lexically_relative returns an empty path when it finds no way from one to the other.
  if (relative.empty()) return absoluteFileUri(target);
  return fileLink(utf8FromPath(relative));  // backslashes become slashes
}

}  // namespace pennaril::cli
