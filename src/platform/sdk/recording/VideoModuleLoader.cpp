#include <dlfcn.h>

#include <map>
#include <mutex>
#include <system_error>

#include "platform/sdk/recording/VideoModule.h"

// The installed library folder, relative to the installed program's folder; the build sets it
// from the install rules.
#ifndef KD_VIDEO_MODULE_LIBRARY_DIR
#define KD_VIDEO_MODULE_LIBRARY_DIR "../lib/kestrovan-dash"
#endif

namespace recording {
namespace {

struct Loaded {
    VideoModule* module = nullptr;
    std::string error;
};

}  // namespace

std::vector<std::filesystem::path> VideoModulePlaces() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || program.empty()) return {};
    const std::filesystem::path folder = program.parent_path();
    return {folder / kVideoModuleFileName,
            (folder / KD_VIDEO_MODULE_LIBRARY_DIR / kVideoModuleFileName).lexically_normal()};
}

std::filesystem::path FindVideoModule(const std::vector<std::filesystem::path>& places) {
    for (const std::filesystem::path& place : places) {
        std::error_code error;
        if (std::filesystem::is_regular_file(place, error)) return place;
    }
    return {};
}

VideoModule* LoadVideoModule(const std::filesystem::path& file, std::string& error) {
    // One load a file for the whole game, whichever recorder asks; a module that failed is not
    // tried again, so its line is said once.
    static std::mutex mutex;
    static std::map<std::filesystem::path, Loaded> loaded;
    std::lock_guard lock(mutex);
    auto [at, fresh] = loaded.try_emplace(file);
    Loaded& entry = at->second;
    if (fresh) {
        // An absolute path, so dlopen never searches its own list of folders for it.
        const std::filesystem::path path = std::filesystem::absolute(file);
        // RTLD_NODELETE: FFmpeg's libraries and the threads of its encoders are not made to be
        // unloaded; the module stays once it came.
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!handle) {
            const char* why = ::dlerror();
            entry.error = "the video module " + path.string() + " cannot be loaded (" +
                          (why ? why : "unknown error") + ")";
        } else if (void* symbol = ::dlsym(handle, kVideoModuleFactory); !symbol) {
            entry.error = "the video module " + path.string() + " has no " + kVideoModuleFactory;
            ::dlclose(handle);
        } else {
            auto factory = reinterpret_cast<VideoModuleFactoryFunction>(symbol);
            entry.module = factory(kVideoModuleVersion);
            if (!entry.module) {
                entry.error = "the video module " + path.string() + " is of another version than the game (" +
                              std::to_string(kVideoModuleVersion) + ")";
                ::dlclose(handle);
            }
        }
    }
    error = entry.error;
    return entry.module;
}

}  // namespace recording
