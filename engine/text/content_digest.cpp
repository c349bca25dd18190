/*
 * Mixes bytes into four lanes, 32 bytes a step, one 8-byte word per lane. Bytes that do not fill a
 * step wait in pending_ for the next add, so the cuts between parts leave no trace. Reading the
 * digest finishes a copy, so adding can go on afterwards.
 */
#include "text/content_digest.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace pennaril {

namespace {

std::uint64_t rotateLeft(std::uint64_t value, int bits) {
  return (value << bits) | (value >> (64 - bits));
}

std::uint64_t littleEndianWord(const char* bytes) {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  // Swapping on big-endian machines gives the same bytes the same digest everywhere.
  if constexpr (std::endian::native == std::endian::big) {
    std::uint64_t swapped = 0;
    for (int i = 0; i < 8; ++i) swapped = (swapped << 8) | ((word >> (8 * i)) & 0xFF);
    word = swapped;
  }
  return word;
}

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4FULL;

std::uint64_t mixed(std::uint64_t lane, std::uint64_t word) {
  return rotateLeft(lane + word * kPrime2, 31) * kPrime1;
}

}  // namespace

void ContentDigest::step(const char* bytes) {
  for (std::size_t k = 0; k < kLanes; ++k)
    lanes_[k] = mixed(lanes_[k], littleEndianWord(bytes + 8 * k));
}

void ContentDigest::add(std::string_view bytes) {
  length_ += bytes.size();
  // A step begun by the last part is finished first.
  if (pendingBytes_ > 0) {
    // With 20 bytes pending, a part of 50 gives 12 to finish that step; the loop below takes 32
    // more and 6 stay pending.
    const std::size_t taken = std::min(bytes.size(), kStepBytes - pendingBytes_);
    std::copy_n(bytes.data(), taken, pending_.data() + pendingBytes_);
    pendingBytes_ += taken;
    bytes.remove_prefix(taken);
    if (pendingBytes_ < kStepBytes) return;
    step(pending_.data());
    pendingBytes_ = 0;
  }
  while (bytes.size() >= kStepBytes) {
    step(bytes.data());
    bytes.remove_prefix(kStepBytes);
  }
  // Fewer than 32 bytes are left here, so they fit, and pending_ is never full between calls.
  std::copy(bytes.begin(), bytes.end(), pending_.begin());
  pendingBytes_ = bytes.size();
}

std::uint64_t ContentDigest::value() const {
  // The bytes of the last step, zeros after them, and the number of bytes
  // tell apart texts that differ only in trailing zero bytes.
  ContentDigest last = *this;
  // pending_ may still hold bytes of an earlier step past pendingBytes_, which would make the
  // digest depend on the cuts.
  std::fill(last.pending_.begin() + static_cast<std::ptrdiff_t>(last.pendingBytes_),
            last.pending_.end(), '\0');
  last.step(last.pending_.data());
  std::uint64_t h = last.length_ * kPrime1;
  for (std::size_t k = 0; k < kLanes; ++k) h = mixed(h ^ last.lanes_[k], rotateLeft(h, 27));
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDULL;
  h ^= h >> 33;
  return h;
}

std::uint64_t digestOf(std::string_view bytes) {
  ContentDigest digest;
  digest.add(bytes);
  return digest.value();
}

}  // namespace pennaril
