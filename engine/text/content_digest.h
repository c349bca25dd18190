// A digest of a file's bytes, to tell whether a file holds what was read or
// written earlier without keeping a copy of it. Not meant to withstand a
// file made to collide on purpose, only to tell versions apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pennaril {

// Takes the bytes in any number of parts; the digest is the same however
// they are cut.
class ContentDigest {
 public:
  void add(std::string_view bytes);
  // The digest of all bytes added so far, their number included.
  std::uint64_t value() const;

 private:
  void mix(std::uint64_t word);

  std::uint64_t state_ = 0x243F6A8885A308D3ULL;
  std::uint64_t pending_ = 0;  // the bytes of a word not yet whole, lowest first
  std::size_t pendingBytes_ = 0;
  std::uint64_t length_ = 0;
};

// The digest of `bytes` in one go.
std::uint64_t digestOf(std::string_view bytes);

}  // namespace pennaril
