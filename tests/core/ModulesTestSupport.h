// What the shared-state tests stand on: Modules back at its start values, an in-memory
// settings store, a device with a known identifier, language and clock, a fresh world and a
// fixed random seed.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/Modules.h"
#include "core/ModulesFields.h"
#include "persistence/DeviceInfo.h"
#include "persistence/MemorySettings.h"
#include "persistence/SaveLoadData.h"
#include "persistence/SettingsBackend.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

class FakeDevice final : public persistence::DeviceInfo {
public:
    std::string id = "3f9a27c0d15e4b8a9c6d2e7f0a1b3c5d7e9f1a2b";
    std::string language = "English";
    device::DateTime now{2026, 3, 5, 14, 30, 0, 4};

    std::string DeviceUniqueIdentifier() const override { return id; }
    std::string SystemLanguageName() const override { return language; }
    device::DateTime LocalNow() const override { return now; }
};

class ModulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModulesToInitialValues();
        SaveLoadData::khoaBiMat = std::string(SaveLoadData::khoaBanDau);
        persistence::SetSettings(&settings);
        persistence::SetDevice(&device);
        engine::Time::Reset();
        engine::Random::InitState(1);
    }
    void TearDown() override {
        persistence::SetSettings(nullptr);
        persistence::SetDevice(nullptr);
        ResetModulesToInitialValues();
    }

    // The verified value of a saved entry, "" when absent or failing its check.
    static std::string Saved(std::string_view key) { return SaveLoadData::LoadData(key, true); }

    persistence::MemorySettings settings;
    FakeDevice device;
    engine::World world;
};
