#include "engine/physics/BoxCollider.h"
