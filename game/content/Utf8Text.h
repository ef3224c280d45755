#pragma once
// Text bytes of outside files as valid UTF-8: each ill-formed sequence becomes U+FFFD, so that
// what we keep can always be printed or written as JSON.

#include <cstdint>
#include <span>
#include <string>

namespace Veltrano {

std::string DecodeUtf8(std::span<const std::uint8_t> bytes);

}  // namespace Veltrano
