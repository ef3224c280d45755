/*
 * Marks its own game object as persistent through the engine's DontDestroyOnLoad.
 */
#include "game/app/DontDestroyObject.h"

#include "engine/core/GameObject.h"

namespace rr {

void DontDestroyObject::Awake() { engine::DontDestroyOnLoad(gameObject()); }

}  // namespace rr
