#include "engine/physics/Layers.h"
namespace engine {
int Layers::NameToLayer(std::string_view) { return -1; }
std::string_view Layers::LayerToName(int) { return {}; }
int Layers::Add(std::string_view) { return -1; }
std::uint32_t Layers::GetMask(std::initializer_list<std::string_view>) { return 0; }
}
