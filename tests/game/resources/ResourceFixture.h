#pragma once
// A headless engine whose player-data folder is a fresh temporary folder, and the local back end
// serving that fixture's files folder on loopback. Frames are paced a little in real time, since a
// download's stall checks count frames while its bytes arrive on real time. The process-wide
// resource cache is emptied before and after each test.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Png.h"
#include "game/resources/ResourceLoaderManager.h"
#include "tests/support/TempFolder.h"
#include "tools/backend/BackendServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace rr::test {

class ResourceFixture : public ::testing::Test {
protected:
    ResourceFixture() : engine_(Config(data_.path())) {
        engine_.scenes().Register("Test", [] {});
        engine_.scenes().LoadScene("Test");
        ResourceLoaderManager::Instance().FreeMemory();
        std::filesystem::create_directories(backendDir_.path() / "files");
    }
    ~ResourceFixture() override {
        ResourceLoaderManager::Instance().FreeMemory();
        server_.reset();
    }

    static engine::EngineConfig Config(const std::filesystem::path& data) {
        engine::EngineConfig config;
        config.persistentDataPath = data;
        return config;
    }

    /// Starts the back end; every GET it answers is counted.
    void StartBackend(backend::FaultOptions faults = {}) {
        backend::BackendOptions options;
        options.dir = backendDir_.path();
        options.faults = faults;
        options.log = [this](const std::string& line) {
            if (line.starts_with("GET /files/")) ++fileRequests_;
        };
        server_ = std::make_unique<backend::BackendServer>(std::move(options));
        server_->Start();
    }
    std::string Url(const std::string& file) const { return server_->url() + "/files/" + file; }

    /// A picture of `width` x `height` whose pixel (x, y from the top) is (x, y, 7, 255).
    static std::string Png(int width, int height) {
        engine::RgbaPixels pixels{width, height, {}};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.rgba.insert(pixels.rgba.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 255});
        std::string bytes;
        engine::EncodePng(pixels, bytes);
        return bytes;
    }
    void ServeFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(backendDir_.path() / "files" / name, std::ios::binary) << bytes;
    }

    /// Runs frames, 2 ms apart, until `done` or five seconds pass.
    bool RunUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine_.RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    TempFolder data_{"resources-data"};
    TempFolder backendDir_{"resources-backend"};
    engine::LogCapture log_;
    engine::Engine engine_;
    std::unique_ptr<backend::BackendServer> server_;
    std::atomic<int> fileRequests_{0};
};

}  // namespace rr::test
