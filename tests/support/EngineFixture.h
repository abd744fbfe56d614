#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

// A fresh Application per test, with the log captured so tests can assert exact lines.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { app = std::make_unique<engine::Application>(Options()); }
    void TearDown() override { app.reset(); }
    virtual engine::ApplicationOptions Options() { return {}; }
    void Frames(int n) { app->RunFrames(n); }

    engine::LogCapture log;
    std::unique_ptr<engine::Application> app;
};
