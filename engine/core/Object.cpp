/*
 * Gives each new or copied object a fresh id, counting from 1, and its own life token, marked dead
 * on destruction.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<std::uint64_t> nextObjectId{1};
}

Object::Object() : id_(nextObjectId++), life_(std::make_shared<LifeToken>()) {}

Object::Object(const Object& other) : name_(other.name_), id_(nextObjectId++), life_(std::make_shared<LifeToken>()) {}

Object::~Object() { life_->alive = false; }

}  // namespace engine
