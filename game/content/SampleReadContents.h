#pragma once
// SampleReadContents: the content library's developer sample. On start it reads the sample content
// file from the streaming-assets folder asynchronously, generates its Easy notes and logs them as
// a table (order, lane, time); errors are logged too. Nothing else in the game depends on it.

#include "engine/core/Component.h"
#include "game/content/Difficulty.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rr {

class SampleReadContents : public engine::Component {
public:
    RR_COMPONENT(SampleReadContents)

public:
    static constexpr const char* kFileName = "Ostrel_Kestrelon.bin";

    void Start() override { Load(); }

    /// Reads the sample file asynchronously, then LoadContent(bytes, Easy).
    void Load();
    /// Generates the notes of `difficulty` and logs them.
    void LoadContent(std::span<const std::uint8_t> data, Veltrano::Data::Difficulty difficulty);
    /// The file's bytes, or nothing when the path is empty, there is no such file or it is larger
    /// than the asset store reads (an error is logged).
    static std::optional<std::vector<std::uint8_t>> LoadFile(const std::string& filePath);

    /// Set once a load has ended, by notes or by an error: for the scene's driver and tests.
    bool finished() const { return finished_; }
    /// Set when the load ended by an error (the file could not be read, or not as content).
    bool failed() const { return failed_; }

private:
    engine::Routine LoadRoutine();

    bool finished_ = false;
    bool failed_ = false;
};

}  // namespace rr
