// A recorder behaviour shared by the engine tests: it writes every callback it receives into one
// log, so a test can assert the order.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/World.h"

struct CallLog {
    std::vector<std::string> lines;
    void Add(std::string s) { lines.push_back(std::move(s)); }
    bool Has(const std::string& s) const {
        for (const auto& l : lines)
            if (l == s) return true;
        return false;
    }
    int IndexOf(const std::string& s) const {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == s) return int(i);
        return -1;
    }
    int Count(const std::string& s) const {
        int n = 0;
        for (const auto& l : lines)
            n += l == s;
        return n;
    }
};

inline CallLog* g_log = nullptr;

class Recorder : public engine::BehaviourT<Recorder> {
public:
    std::string tag = "r";
    int setInAwake = 0;
    int fieldSetByCreator = 0;
    int fieldSeenInStart = -1;
    engine::Ref<engine::GameObject> target;  // remapped by Instantiate when inside the copy

    void Awake() override { g_log->Add(tag + ".Awake"); }
    void OnEnable() override { g_log->Add(tag + ".OnEnable"); }
    void OnDisable() override { g_log->Add(tag + ".OnDisable"); }
    void Start() override {
        fieldSeenInStart = fieldSetByCreator;
        g_log->Add(tag + ".Start");
    }
    void OnDestroy() override { g_log->Add(tag + ".OnDestroy"); }
    void Ping() { g_log->Add(tag + ".Ping"); }
    void Pong() { g_log->Add(tag + ".Pong"); }
    void SetNumber(int n) { g_log->Add(tag + ".SetNumber " + std::to_string(n)); }
    void SetName(std::string s) { g_log->Add(tag + ".SetName " + s); }
    void StopPing() { CancelInvoke("Ping"); }
    KD_CALLABLE_TABLE(Recorder) {
        KD_BIND(Ping);
        KD_BIND(Pong);
        KD_BIND(SetNumber);
        KD_BIND(SetName);
        KD_BIND(StopPing);
    }
};

// Steps the world by whole frames of 1/60 s.
inline void RunFrames(engine::World& w, int frames, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i)
        w.Frame(dt);
}
