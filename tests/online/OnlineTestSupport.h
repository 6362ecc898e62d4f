// What the score routines' tests stand on: the shared state of ModulesTest, the fake HTTP
// client as the game's client, polled once a frame as the front end polls the real one.
#pragma once

#include <stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/AvatarPictures.h"
#include "core/ModulesTestSupport.h"
#include "platform/net/FakeHttpClient.h"

class OnlineTest : public ModulesTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        ModulesTest::SetUp();
        Modules::httpClient = &http;
        avatars::ClearCache();
    }
    void TearDown() override {
        Modules::httpClient = nullptr;
        avatars::ClearCache();
        ModulesTest::TearDown();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            http.Poll();
            world.Frame(kFrame);
        }
    }
    void Seconds(float s) { Frames(int(s / kFrame) + 1); }

    // A w x h RGB PNG whose pixel (x, y) is (x, y, 7).
    static std::string Png(int w, int h) {
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels.insert(pixels.end(), {std::uint8_t(x), std::uint8_t(y), 7});
        std::string out;
        stbi_write_png_to_func(
            [](void* context, void* data, int size) {
                static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
            },
            &out, w, h, 3, pixels.data(), w * 3);
        return out;
    }

    static std::string Field(const net::Form& form, const std::string& name) {
        for (const net::FormField& f : form)
            if (f.name == name) return f.value;
        return "<absent>";
    }

    net::FakeHttpClient http;
};
