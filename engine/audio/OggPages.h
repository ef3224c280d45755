#pragma once
// CheckOggPages: walks an Ogg file's pages before a decoder reads it and refuses a damaged or
// malformed one with an AudioError naming the clip and the page. It checks each page's capture
// pattern, version, sizes and CRC-32, the order of the pages within each logical stream, and the
// channels, rate and version a Vorbis identification header states. It decodes nothing and reads
// no other packet.

#include <cstdint>
#include <span>
#include <string_view>

namespace engine::audio_detail {

void CheckOggPages(std::string_view clipName, std::span<const std::uint8_t> bytes);

}  // namespace engine::audio_detail
