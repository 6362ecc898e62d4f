// What the advertising tests stand on: a fresh world with an interface event system, a chosen
// ads back end, the debug log captured, and frames that pump the ads layer as the game host does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/LogCapture.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/sdk/ads/AdsBackend.h"
#include "platform/ui/EventSystem.h"
#include "services/ADSController.h"

class AdsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Time::Reset(); }
    void TearDown() override {
        ads::SetBackend(nullptr);
        input::Input::Reset();
        engine::Time::Reset();
    }

    template <class Backend>
    Backend* Install() {
        auto backend = std::make_unique<Backend>();
        Backend* raw = backend.get();
        ads::SetBackend(std::move(backend));
        return raw;
    }

    ADSController* MakeController() {
        return engine::CreateObject("ADSController")->AddComponent<ADSController>();
    }

    // Frames of 1/60 s of real time: input, the world, then the ads layer, as the game host runs them.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            input::Input::BeginFrame();
            world.Frame(1 / 60.0f);
            ads::Update(1 / 60.0f);
        }
    }
    void Seconds(float s) { Frames(int(s * 60 + 0.5f)); }

    // The log lines that begin with `prefix`, in order.
    std::vector<std::string> Lines(std::string_view prefix) const {
        std::vector<std::string> out;
        for (const std::string& l : log.lines())
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }

    // A callback that records what it is told.
    std::function<void(bool)> Recorder(std::vector<bool>& told) {
        return [&told](bool watched) { told.push_back(watched); };
    }

    engine::World world;
    ui::EventSystem events;
    LogCapture log;
};
