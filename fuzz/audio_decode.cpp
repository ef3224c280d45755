// Any bytes given to the audio decoders either decode to a well-formed clip or raise AudioError;
// a clip checked now and decoded later states the same format as one decoded at once.

#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto clip = engine::AudioClip::Decode("fuzz", std::span(data, size));
        if (clip->channels() <= 0 || clip->frequency() <= 0 ||
            clip->data().size() != static_cast<std::size_t>(clip->samples()) * static_cast<std::size_t>(clip->channels()))
            std::abort();
        for (float sample : clip->data())
            if (!std::isfinite(sample)) std::abort();
        // Its stated length may differ from what decodes, so only the format is compared.
        const auto lazy = engine::AudioClip::DecodeOnDemand("fuzz", std::vector<std::uint8_t>(data, data + size), 0);
        if (lazy->channels() != clip->channels() || lazy->frequency() != clip->frequency()) std::abort();
    } catch (const engine::AudioError&) {
    }
    return 0;
}
