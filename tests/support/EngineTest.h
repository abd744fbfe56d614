#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

// A fresh Application per test, with the log captured so tests can assert exact lines.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() /
                  ("lanesiege-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter()));
        engine::ApplicationOptions o = Options();
        if (o.dataDir.empty()) o.dataDir = dataDir.string();
        app = std::make_unique<engine::Application>(o);
    }
    void TearDown() override {
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    virtual engine::ApplicationOptions Options() { return {}; }
    // As a headless run that pictures nothing has them: no window, no screenshot.
    static engine::ApplicationOptions Unpictured() {
        engine::ApplicationOptions o;
        o.headlessVisuals = false;
        return o;
    }
    // A second run of the game on the same device: a new Application on the same data folder.
    void Restart(engine::ApplicationOptions o = {}) {
        app.reset();
        o.dataDir = dataDir.string();
        app = std::make_unique<engine::Application>(o);
    }
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path dataDir;
    void Frames(int n) { app->RunFrames(n); }

    engine::LogCapture log;
    std::unique_ptr<engine::Application> app;
};
