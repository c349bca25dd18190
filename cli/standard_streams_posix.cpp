// On POSIX systems the streams already pass bytes through unchanged.
#include "standard_streams.h"

namespace pennaril::cli {

StandardStreams::StandardStreams() = default;
StandardStreams::~StandardStreams() = default;

}  // namespace pennaril::cli
