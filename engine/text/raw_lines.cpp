#include "text/raw_lines.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

#include "text/safe_file.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define PENNARIL_SIXTEEN_BYTES 1
#endif

namespace pennaril {

namespace {

constexpr unsigned kCr = 0x0D;
constexpr unsigned kLf = 0x0A;

// Word-at-a-time tests on eight bytes, split into lanes of one code unit
// each. Lane order follows the bytes only on little-endian machines; the
// others take the unit-by-unit loops.
constexpr bool kLanesInByteOrder = std::endian::native == std::endian::little;

std::uint64_t load(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

#ifdef PENNARIL_SIXTEEN_BYTES
// Sixteen bytes at a time where the processor has the instructions for it:
// one bit per byte, both bits of a matching UTF-16 unit set.
template <std::size_t Unit>
struct SixteenBytes {
  static constexpr std::size_t unit = Unit;

  static __m128i broadcast(std::uint64_t lanes) {
    if constexpr (Unit == 1) {
      return _mm_set1_epi8(static_cast<char>(lanes & 0xFF));
    } else {
      return _mm_set1_epi16(static_cast<short>(lanes & 0xFFFF));
    }
  }
  // All bits set in each unit that holds the pattern's unit.
  static __m128i same(const char* at, __m128i pattern) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    if constexpr (Unit == 1) {
      return _mm_cmpeq_epi8(bytes, pattern);
    } else {
      return _mm_cmpeq_epi16(bytes, pattern);
    }
  }
  static unsigned equal(const char* at, __m128i pattern) {
    return static_cast<unsigned>(_mm_movemask_epi8(same(at, pattern)));
  }
  // Whether the unit at `at` is `lanes`' unit, as the bytes hold it.
  static bool isUnit(const char* at, std::uint64_t lanes) {
    if constexpr (Unit == 1) {
      return static_cast<unsigned char>(*at) == (lanes & 0xFF);
    } else {
      std::uint16_t value;
      std::memcpy(&value, at, 2);
      return value == (lanes & 0xFFFF);
    }
  }
};

// Runs `scan` with the sixteen-byte helper of the unit size, fixed when compiled.
template <typename Scan>
auto withSixteenBytes(std::size_t unit, Scan scan) {
  return unit == 1 ? scan(SixteenBytes<1>{}) : scan(SixteenBytes<2>{});
}
#endif

}  // namespace

RawLines::Lanes RawLines::lanesFor(std::size_t unit, bool bigEndian) {
  Lanes lanes{};
  lanes.bits = static_cast<int>(unit * 8);
  std::uint64_t ones = 0;
  for (int shift = 0; shift < 64; shift += lanes.bits) ones |= std::uint64_t{1} << shift;
  lanes.high = ones << (lanes.bits - 1);
  lanes.low = ~lanes.high;
  // A unit as the bytes hold it, read as a number on this machine.
  auto inMemory = [&](unsigned unit16) -> std::uint64_t {
    if (unit == 1) return unit16;
    const unsigned char bytes[2] = {
        static_cast<unsigned char>(bigEndian ? unit16 >> 8 : unit16 & 0xFF),
        static_cast<unsigned char>(bigEndian ? unit16 & 0xFF : unit16 >> 8)};
    std::uint16_t value;
    std::memcpy(&value, bytes, 2);
    return value;
  };
  lanes.cr = inMemory(kCr) * ones;
  lanes.lf = inMemory(kLf) * ones;
  return lanes;
}

RawLines::RawLines(std::string_view text, TextEncoding encoding)
    : text_(text),
      unit_(encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE ? 2 : 1),
      bigEndian_(encoding == TextEncoding::Utf16BE),
      lanes_(lanesFor(unit_, bigEndian_)) {}

unsigned RawLines::unitAt(std::size_t at) const {
  const auto first = static_cast<unsigned char>(text_[at]);
  if (unit_ == 1) return first;
  const auto second = static_cast<unsigned char>(text_[at + 1]);
  return bigEndian_ ? (first << 8) | second : first | (second << 8);
}

std::string RawLines::encodeAscii(std::string_view ascii) const {
  if (unit_ == 1) return std::string(ascii);
  std::string units;
  units.reserve(ascii.size() * 2);
  for (const char c : ascii) {
    units.push_back(bigEndian_ ? '\0' : c);
    units.push_back(bigEndian_ ? c : '\0');
  }
  return units;
}

std::size_t RawLines::find(std::string_view units, std::size_t from) const {
  const std::size_t length = units.size();
  if (length == 0 || length > text_.size()) return std::string_view::npos;
  const std::size_t last = text_.size() - length;  // the last offset where `units` fits
  std::size_t pos = from;
  const std::size_t tail = length - unit_;
#ifdef PENNARIL_SIXTEEN_BYTES
  const std::size_t found = withSixteenBytes(unit_, [&](auto sixteen) -> std::size_t {
    std::uint64_t firstUnit = 0, lastUnit = 0;
    std::memcpy(&firstUnit, units.data(), unit_);
    std::memcpy(&lastUnit, units.data() + tail, unit_);
    const __m128i first = sixteen.broadcast(firstUnit), lastOne = sixteen.broadcast(lastUnit);
    constexpr unsigned unitStarts = decltype(sixteen)::unit == 1 ? 0xFFFF : 0x5555;
    const char* const data = text_.data();
    // Sixty-four bytes are passed over at once while no offset among them
    // holds both the first and the last unit where they belong.
    const auto both = [&](std::size_t at) {
      return _mm_and_si128(sixteen.same(data + at, first), sixteen.same(data + at + tail, lastOne));
    };
    for (;;) {
      for (; pos + tail + 64 <= text_.size(); pos += 64) {
        const __m128i any = _mm_or_si128(_mm_or_si128(both(pos), both(pos + 16)),
                                         _mm_or_si128(both(pos + 32), both(pos + 48)));
        if (_mm_movemask_epi8(any) != 0) break;
      }
      if (pos + tail + 64 > text_.size()) break;
      // Somewhere in these sixty-four bytes: sixteen at a time.
      for (const std::size_t end = pos + 64; pos < end; pos += 16) {
        unsigned hits = sixteen.equal(data + pos, first) &
                        sixteen.equal(data + pos + tail, lastOne) & unitStarts;
        while (hits != 0) {
          const std::size_t at = pos + static_cast<std::size_t>(std::countr_zero(hits));
          if (std::memcmp(data + at, units.data(), length) == 0) return at;
          hits &= hits - 1;
        }
      }
    }
    for (; pos + tail + 16 <= text_.size(); pos += 16) {
      unsigned hits = sixteen.equal(text_.data() + pos, first) &
                      sixteen.equal(text_.data() + pos + tail, lastOne) & unitStarts;
      while (hits != 0) {
        const std::size_t at = pos + static_cast<std::size_t>(std::countr_zero(hits));
        if (std::memcmp(text_.data() + at, units.data(), length) == 0) return at;
        hits &= hits - 1;
      }
    }
    return std::string_view::npos;
  });
  if (found != std::string_view::npos) return found;
#endif
  if (kLanesInByteOrder) {
    // Offsets where both the first and the last unit match are checked whole.
    const Lanes& lanes = lanes_;
    const std::uint64_t ones = lanes.high >> (lanes.bits - 1);
    std::uint64_t firstUnit = 0, lastUnit = 0;
    std::memcpy(&firstUnit, units.data(), unit_);
    std::memcpy(&lastUnit, units.data() + tail, unit_);
    firstUnit *= ones;
    lastUnit *= ones;
    for (; pos + tail + 8 <= text_.size(); pos += 8) {
      std::uint64_t hits = lanes.equal(load(text_.data() + pos), firstUnit) &
                           lanes.equal(load(text_.data() + pos + tail), lastUnit);
      while (hits != 0) {
        const std::size_t at =
            pos + static_cast<std::size_t>(std::countr_zero(hits)) / 8 / unit_ * unit_;
        if (std::memcmp(text_.data() + at, units.data(), length) == 0) return at;
        hits &= hits - 1;
      }
    }
  }
  for (; pos <= last; pos += unit_) {
    if (std::memcmp(text_.data() + pos, units.data(), length) == 0) return pos;
  }
  return std::string_view::npos;
}

std::size_t RawLines::nextBreak(std::size_t from, std::size_t to) const {
  std::size_t pos = from;
#ifdef PENNARIL_SIXTEEN_BYTES
  const std::size_t found = withSixteenBytes(unit_, [&](auto sixteen) -> std::size_t {
    const __m128i cr = sixteen.broadcast(lanes_.cr), lf = sixteen.broadcast(lanes_.lf);
    for (; pos + 16 <= to; pos += 16) {
      const unsigned hits =
          sixteen.equal(text_.data() + pos, cr) | sixteen.equal(text_.data() + pos, lf);
      if (hits != 0) return pos + static_cast<std::size_t>(std::countr_zero(hits));
    }
    return to;
  });
  if (found != to) return found;
#endif
  if (kLanesInByteOrder) {
    const Lanes& lanes = lanes_;
    for (; pos + 8 <= to; pos += 8) {
      const std::uint64_t word = load(text_.data() + pos);
      const std::uint64_t hits = lanes.equal(word, lanes.cr) | lanes.equal(word, lanes.lf);
      if (hits != 0)
        return pos + static_cast<std::size_t>(std::countr_zero(hits)) / 8 / unit_ * unit_;
    }
  }
  for (; pos + unit_ <= to; pos += unit_) {
    const unsigned unit = unitAt(pos);
    if (unit == kCr || unit == kLf) return pos;
  }
  return to;
}

std::size_t RawLines::afterBreak(std::size_t at, std::size_t to) const {
  const std::size_t next = at + unit_;
  if (unitAt(at) == kCr && next + unit_ <= to && unitAt(next) == kLf) return next + unit_;
  return next;
}

bool RawLines::onlyCrLf(std::size_t from, std::size_t to) const {
  if (from == to) return true;
  if (unitAt(to - unit_) != kLf) return false;
  std::size_t pos = from;
  bool afterCr = false;
  // The LF units must be exactly the units right after a CR unit.
#ifdef PENNARIL_SIXTEEN_BYTES
  if (to - from >= 16 + unit_) {
    // The first unit has none before it in the range: it must be no LF.
    // After it, sixteen bytes at a time against the sixteen bytes one unit
    // earlier: a unit is an LF exactly where the unit before it is a CR.
    if (unitAt(from) == kLf) return false;
    const bool right = withSixteenBytes(unit_, [&](auto sixteen) {
      constexpr std::size_t unit = decltype(sixteen)::unit;
      const __m128i cr = sixteen.broadcast(lanes_.cr), lf = sixteen.broadcast(lanes_.lf);
      const char* const data = text_.data();
      const auto wrongAt = [&](std::size_t at) {
        return _mm_xor_si128(sixteen.same(data + at, lf), sixteen.same(data + at - unit, cr));
      };
      // Sixty-four bytes a step, so that a text with other breaks is told early.
      for (pos = from + unit; pos + 64 <= to; pos += 64) {
        const __m128i wrong = _mm_or_si128(_mm_or_si128(wrongAt(pos), wrongAt(pos + 16)),
                                           _mm_or_si128(wrongAt(pos + 32), wrongAt(pos + 48)));
        if (_mm_movemask_epi8(wrong) != 0) return false;
      }
      __m128i wrong = _mm_setzero_si128();
      for (; pos + 16 <= to; pos += 16) wrong = _mm_or_si128(wrong, wrongAt(pos));
      return _mm_movemask_epi8(wrong) == 0;
    });
    if (!right) return false;
    afterCr = unitAt(pos - unit_) == kCr;
  }
#endif
  if (kLanesInByteOrder) {
    const Lanes& lanes = lanes_;
    // The CR in the last lane of the word before, moved to the first.
    std::uint64_t carry = afterCr ? std::uint64_t{1} << (lanes.bits - 1) : 0;
    for (; pos + 8 <= to; pos += 8) {
      const std::uint64_t word = load(text_.data() + pos);
      const std::uint64_t crs = lanes.equal(word, lanes.cr);
      if (lanes.equal(word, lanes.lf) != ((crs << lanes.bits) | carry)) return false;
      carry = crs >> (64 - lanes.bits);
    }
    afterCr = carry != 0;
  }
  for (; pos < to; pos += unit_) {
    const unsigned unit = unitAt(pos);
    if ((unit == kLf) != afterCr) return false;
    afterCr = unit == kCr;
  }
  return !afterCr;
}

std::size_t RawLines::countLines(std::size_t from, std::size_t to) const {
  std::size_t lines = 0;
  for (std::size_t pos = from; pos < to; ++lines) {
    const std::size_t lineBreak = nextBreak(pos, to);
    if (lineBreak == to) return lines + 1;
    pos = afterBreak(lineBreak, to);
  }
  return lines;
}

void RawLines::writeWithCrLf(std::size_t from, std::size_t to, FileSink& sink) const {
  // CR LF in this encoding's units: two bytes, or four in UTF-16.
  char crLf[4];
  const std::string units = encodeAscii("\r\n");
  std::memcpy(crLf, units.data(), units.size());
  const std::size_t crLfBytes = units.size();
  // One file piece, or less when the text made CR LF (at most twice its
  // bytes, and a last break) takes less; and room behind it for what one
  // step of sixteen bytes adds: those bytes, a CR before each, and sixteen
  // more stored at once. Left uncleared: only what is written goes out.
  const std::size_t pieceBytes = std::min(kFilePieceBytes, 2 * (to - from) + crLfBytes);
  const std::unique_ptr<char[]> buffer(new char[pieceBytes + 64]);
  char* const start = buffer.get();
  char* const full = start + pieceBytes;
  char* out = start;
  const auto flushFull = [&] {
    if (out < full) return;
    sink.write(std::string_view(start, static_cast<std::size_t>(out - start)));
    out = start;
  };
  const auto putBreak = [&] {
    if (crLfBytes == 2) {
      out[0] = '\r';
      out[1] = '\n';
    } else {
      std::memcpy(out, crLf, 4);
    }
    out += crLfBytes;
  };
  std::size_t pos = from;
  bool withinLine = false;  // bytes of a line were written, its break not yet
#ifdef PENNARIL_SIXTEEN_BYTES
  withSixteenBytes(unit_, [&](auto sixteen) {
    // Sixteen bytes are stored at once, and only those before a break kept;
    // the break is then written as CR LF, and the bytes after it come next.
    constexpr std::size_t unit = decltype(sixteen)::unit;
    const __m128i cr = sixteen.broadcast(lanes_.cr), lf = sixteen.broadcast(lanes_.lf);
    while (pos + 16 <= to) {
      const char* at = text_.data() + pos;
      const unsigned crs = sixteen.equal(at, cr);
      if (crs == 0 && pos + 32 <= to) {
        // LF breaks alone, as many as there are: each gets a CR in front,
        // the parts between them stored sixteen bytes at once (the bytes
        // read stay within the text), the LF going with the part after it.
        unsigned lfs = sixteen.equal(at, lf);
        if constexpr (unit == 2) lfs &= 0x5555;
        std::size_t done = 0;
        for (; lfs != 0; lfs &= lfs - 1) {
          const auto lineBreak = static_cast<std::size_t>(std::countr_zero(lfs));
          std::memcpy(out, at + done, 16);
          out += lineBreak - done;
          std::memcpy(out, crLf, unit);
          out += unit;
          done = lineBreak;
        }
        std::memcpy(out, at + done, 16);
        out += 16 - done;
        // At least sixteen bytes are left, for the steps below to end the text.
        pos += 16;
        flushFull();
        continue;
      }
      const unsigned hits = crs | sixteen.equal(at, lf);
      std::memcpy(out, at, 16);
      if (hits == 0) {
        out += 16;
        pos += 16;
        withinLine = true;
      } else {
        const auto before = static_cast<std::size_t>(std::countr_zero(hits));
        out += before;
        if constexpr (unit == 1) {
          out[0] = '\r';
          out[1] = '\n';
          out += 2;
        } else {
          std::memcpy(out, crLf, 4);
          out += 4;
        }
        // A CR LF is one break.
        const std::size_t lineBreak = pos + before;
        pos = lineBreak + unit;
        if (pos + unit <= to && sixteen.isUnit(at + before, lanes_.cr) &&
            sixteen.isUnit(text_.data() + pos, lanes_.lf)) {
          pos += unit;
        }
        withinLine = false;
      }
      flushFull();
    }
    return 0;
  });
#endif
  if (pos == to && withinLine) putBreak();  // the last line, without a break, ended there
  // The rest line by line; every line, the last one too, ends with CR LF.
  while (pos < to) {
    const std::size_t lineBreak = nextBreak(pos, to);
    for (std::size_t length = lineBreak - pos; length > 0;) {
      const std::size_t part = std::min(length, static_cast<std::size_t>(full - out));
      std::memcpy(out, text_.data() + pos, part);
      out += part;
      pos += part;
      length -= part;
      flushFull();
    }
    putBreak();
    flushFull();
    if (lineBreak == to) break;
    pos = afterBreak(lineBreak, to);
  }
  sink.write(std::string_view(start, static_cast<std::size_t>(out - start)));
}

}  // namespace pennaril
