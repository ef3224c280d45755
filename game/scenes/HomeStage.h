#pragma once
// The home scene's 3D stage, behind the home screen's interface: the camera, the current song's
// decoration strip drifting towards the camera with its music looping, and the current character
// dancing on the strip. The character stands in the upper middle of the picture, between the
// screen's header and its song list, facing the camera.
// Does not: build the home screen's interface, or react to a new choice of song (the character
// screen swaps the character through the character presenter).

namespace engine {
class Camera;
}

namespace rr {

class HomeCharacterPresenter;
class HomeScreenBackgroundPresenter;

namespace scenes {

struct HomeStage {
    engine::Camera* camera = nullptr;
    HomeScreenBackgroundPresenter* background = nullptr;
    HomeCharacterPresenter* character = nullptr;
};

/// Builds the stage into the active scene. Needs the loading's databases and the player data
/// (throws std::runtime_error naming what is missing).
HomeStage BuildHomeStage();

}  // namespace scenes
}  // namespace rr
