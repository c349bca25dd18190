// The engine's UTF-8 text and Qt's UTF-16 strings, converted without loss.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "text/unicode.h"

namespace pennaril {

inline QString toQString(std::string_view text) {
  const std::u16string wide = toUtf16(text);
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

inline std::string fromQString(const QString& text) {
  return fromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                       static_cast<std::size_t>(text.size())));
}

}  // namespace pennaril
