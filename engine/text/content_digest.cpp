#include "text/content_digest.h"

namespace pennaril {

namespace {

std::uint64_t rotateLeft(std::uint64_t value, int bits) {
  return (value << bits) | (value >> (64 - bits));
}

std::uint64_t littleEndianWord(const char* bytes) {
  std::uint64_t word = 0;
  for (int i = 7; i >= 0; --i) word = (word << 8) | static_cast<unsigned char>(bytes[i]);
  return word;
}

}  // namespace

void ContentDigest::mix(std::uint64_t word) {
  state_ = rotateLeft(state_ ^ (word * 0x9E3779B97F4A7C15ULL), 27) * 0xC2B2AE3D27D4EB4FULL;
}

void ContentDigest::add(std::string_view bytes) {
  length_ += bytes.size();
  // A word begun by the last part is finished first.
  while (pendingBytes_ > 0 && pendingBytes_ < 8 && !bytes.empty()) {
    pending_ |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes.front()))
                << (8 * pendingBytes_);
    ++pendingBytes_;
    bytes.remove_prefix(1);
  }
  if (pendingBytes_ == 8) {
    mix(pending_);
    pending_ = 0;
    pendingBytes_ = 0;
  }
  while (bytes.size() >= 8) {
    mix(littleEndianWord(bytes.data()));
    bytes.remove_prefix(8);
  }
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    pending_ |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  }
  pendingBytes_ += bytes.size();
}

std::uint64_t ContentDigest::value() const {
  ContentDigest last = *this;
  last.mix(last.pending_);
  last.mix(last.length_);
  std::uint64_t h = last.state_;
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
