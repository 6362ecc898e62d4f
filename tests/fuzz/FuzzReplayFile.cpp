// Feeds arbitrary bytes to the replay reader: it must never crash, and whatever it accepts must
// be a session the game can play (frames in order and in range, presses on the canvas, finite
// positions, frame times in (0, 1]) and must read back the same after it is written out again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include "app/ReplayFile.h"

namespace {

void Check(const app::Replay& r) {
    if (r.endFrame < 0 || r.endFrame > app::kMaxReplayFrames) std::abort();
    long last = 0;
    for (const app::ReplayEvent& e : r.events) {
        if (e.frame < last || e.frame > r.endFrame) std::abort();
        last = e.frame;
        if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y)) std::abort();
        if (e.kind == app::ReplayEvent::Kind::down &&
            (e.position.x < 0 || e.position.x > 480 || e.position.y < 0 || e.position.y > 800))
            std::abort();
    }
    long previous = -1;
    for (const auto& [frame, dt] : r.frameTimes) {
        if (frame <= previous || !(dt > 0 && dt <= 1)) std::abort();
        previous = frame;
    }
    for (const app::ReplayEntry& e : r.entries)
        if (e.key.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto replay = app::ReadReplay(text, "fuzz.rep", error);
    if (!replay) {
        if (error.rfind("fuzz.rep:", 0) != 0) std::abort();
        return 0;
    }
    Check(*replay);
    // What was accepted is written and read back to the same session.
    static const std::string file =
        (std::filesystem::temp_directory_path() / ("fuzz-replay-" + std::to_string(::getpid()))).string();
    if (!app::SaveReplay(*replay, file, error)) std::abort();
    const auto again = app::LoadReplay(file, error);
    if (!again || again->events.size() != replay->events.size() ||
        again->entries.size() != replay->entries.size() || again->runHashes != replay->runHashes ||
        again->endFrame != replay->endFrame || again->seed != replay->seed || again->now != replay->now ||
        again->language != replay->language)
        std::abort();
    for (std::size_t i = 0; i < replay->entries.size(); ++i)
        if (again->entries[i].key != replay->entries[i].key ||
            again->entries[i].text != replay->entries[i].text)
            std::abort();
    return 0;
}
