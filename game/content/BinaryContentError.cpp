/*
 * Keeps the fixed headline in the base exception and the cause in inner_, joining them only in
 * fullMessage.
 */
#include "game/content/BinaryContentError.h"

#include <utility>

namespace Veltrano {

BinaryContentError::BinaryContentError(std::string inner)
    : std::runtime_error("Midi Failed to Load!"), inner_(std::move(inner)) {}

std::string BinaryContentError::fullMessage() const { return std::string(what()) + ": " + inner_; }

}  // namespace Veltrano
