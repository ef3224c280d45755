#pragma once
// The content library's developer sample scene: one object with SampleReadContents, which reads
// the sample content file from the streaming-assets folder and logs its notes.

namespace rr::scenes {

inline constexpr const char* kSampleReadContentsScene = "SampleReadContents";

/// Registers the scene with the current engine.
void RegisterSampleReadContentsScene();
/// True once the scene's sample has logged its notes or its error (false when the scene is not loaded).
bool SampleReadContentsFinished();
/// True once the scene's sample has ended with an error (logged).
bool SampleReadContentsFailed();

}  // namespace rr::scenes
