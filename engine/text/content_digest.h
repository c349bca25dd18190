// A digest of a file's bytes, to tell whether a file holds what was read or
// written earlier without keeping a copy of it. Not meant to withstand a
// file made to collide on purpose, only to tell versions apart.
#pragma once

#include <array>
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
  // Four words at a time, each into a lane of its own, so that the lanes'
  // arithmetic runs side by side: the digest costs little beside the copy
  // of the bytes it goes with.
  static constexpr std::size_t kLanes = 4;
  static constexpr std::size_t kStepBytes = kLanes * 8;
  void step(const char* bytes);

  std::array<std::uint64_t, kLanes> lanes_ = {0x243F6A8885A308D3ULL, 0x13198A2E03707344ULL,
                                              0xA4093822299F31D0ULL, 0x082EFA98EC4E6C89ULL};
  std::array<char, kStepBytes> pending_{};  // the bytes of a step not yet whole
  std::size_t pendingBytes_ = 0;
  std::uint64_t length_ = 0;
};

// The digest of `bytes` in one go.
std::uint64_t digestOf(std::string_view bytes);

}  // namespace pennaril
