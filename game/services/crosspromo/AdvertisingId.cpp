/*
 * Returns the id held in the preference store, or makes a random one and saves it before
 * returning, so that later calls read the same text back.
 */
#include "game/services/crosspromo/AdvertisingId.h"

#include "game/data/PlayerPrefsStorage.h"

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <random>

namespace rr {
namespace {

// A random (version 4) UUID.
std::string NewId() {
    std::random_device device;
    std::array<std::uint8_t, 16> b{};
    for (std::uint8_t& byte : b) byte = static_cast<std::uint8_t>(device() & 0xFF);
    // Sets the version nibble to 4 and, in byte 8, the top two bits to the variant 10: a drawn
    // 0xFF becomes 0x4F here and 0xBF there.
    b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);
    return fmt::format("{:02x}{:02x}{:02x}{:02x}-{:02x}{:02x}-{:02x}{:02x}-{:02x}{:02x}-{:02x}{:02x}{:02x}{:02x}{:02x}{:02x}",
                       b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                       b[14], b[15]);
}

}  // namespace

std::string AdvertisingIdOfThisInstall(PlayerPrefsStorage& storage) {
    std::string id = storage.LoadString(kAdvertisingIdKey, "");
    if (id.empty()) {
        id = NewId();
        storage.SaveString(kAdvertisingIdKey, id);
    }
    return id;
}

}  // namespace rr
