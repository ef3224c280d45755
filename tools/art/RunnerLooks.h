#pragma once
// The characters whose avatars the art command draws, with their runners' colours, read from the
// shipped data at drawing time so that the avatars follow the runners:
//   the catalogue   AssetBundle/Android/jsonfiles/configs/CharListJson.json (characterID,
//                   prefabName, avatarName)
//   each runner     AssetBundle/Android/prefabs/players/<prefabName>.prefab.json: the MeshRenderer
//                   colours of its "SpineMesh" (body), "HeadMesh" (skin) and "ArmLMesh" (limbs)

#include <glm/glm.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace rr::tool {

struct RunnerLook {
    int characterID = 0;
    std::string avatarName;  ///< the avatar sprite's name
    std::string prefabName;
    glm::vec3 body{1.0f};
    glm::vec3 skin{1.0f};
    glm::vec3 limbs{1.0f};
};

/// Every character of the catalogue under `assetsDir` (a streaming-assets folder), in catalogue
/// order. ToolError naming the file and what is wrong: a missing or unreadable file, a name that is
/// not a plain file name, an avatar named twice, a runner without one of the three meshes.
std::vector<RunnerLook> ReadRunnerLooks(const std::filesystem::path& assetsDir);

}  // namespace rr::tool
