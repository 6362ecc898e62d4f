// Calls by name cannot fail silently: the whole game is started headless and walked (the loading
// and the main scene, templates too); every name the sources send (deferred calls, messages) and
// every button named after an operation must be one that a class's table holds, and every
// animation event one that a behaviour of the animated object holds. A misspelt name fails here, with the
// file and line that sends it.

// GCC 12 reports a std::function inside <regex> as maybe uninitialized when the sanitizers are on;
// the warning is about the library's own code.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ConsoleSession.h"
#include "app/GameHost.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"

namespace {

using engine::GameObject;

void Walk(GameObject& object, const std::function<void(GameObject&)>& visit) {
    visit(object);
    for (GameObject* child : object.transform().children())
        Walk(*child, visit);
}

void WalkScene(const std::function<void(GameObject&)>& visit) {
    for (GameObject* root : engine::World::Current().rootObjects())
        Walk(*root, visit);
}

std::set<std::string> NamesOn(const GameObject& object) {
    std::set<std::string> names;
    for (const auto& component : object.components())
        if (const auto* behaviour = dynamic_cast<const engine::Behaviour*>(component.get()))
            if (const engine::MethodTable* table = behaviour->methods())
                for (const engine::CallableMethod& m : table->methods)
                    names.emplace(m.name);
    return names;
}

struct SentName {
    std::string name;
    std::string where;  // file:line
};

// The string literals at the call sites that send a name: Invoke, InvokeRepeating, CancelInvoke,
// IsInvoking, SendMessage and SendMessageIfHandled (whose target comes first).
std::vector<SentName> NamesSentBySources(const std::filesystem::path& root) {
    static const std::regex call(
        R"re((?:\bInvoke|\bInvokeRepeating|\bCancelInvoke|\bIsInvoking)\(\s*"(\w*)"|\bSendMessage(?:IfHandled)?\([^;"]*"(\w*)")re");
    std::vector<SentName> sent;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        // The engine's own files describe the calls; they send no game name.
        if (entry.path().string().find("/platform/") != std::string::npos) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (auto it = std::sregex_iterator(source.begin(), source.end(), call); it != std::sregex_iterator();
             ++it) {
            const std::string name = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
            const auto line = 1 + std::count(source.begin(), source.begin() + it->position(), '\n');
            sent.push_back(
                {name, entry.path().lexically_relative(root).string() + ":" + std::to_string(line)});
        }
    }
    return sent;
}

class CallNames : public ::testing::Test {
protected:
    void SetUp() override {
        app::Options options;
        options.headless = true;
        options.dataDir = data.str();
        options.seed = 3;
        host = std::make_unique<app::GameHost>(options);
        std::string error;
        ASSERT_TRUE(host->Boot(error)) << error;
        Collect();  // the loading scene
        for (int i = 0; i < 300; ++i)
            host->Step(1.0f / 60);
        Collect();  // the main scene
    }
    void TearDown() override { host.reset(); }

    // Every name a behaviour of the scene registers, and what each object's own behaviours register
    // (animation events go to the object that plays them).
    void Collect() {
        WalkScene([this](GameObject& object) {
            const std::set<std::string> own = NamesOn(object);
            registered.insert(own.begin(), own.end());
            if (const auto* animator = object.GetComponent<engine::Animator>();
                animator && animator->controller)
                for (const engine::AnimatorState& state : animator->controller->states)
                    for (const engine::AnimationEvent& event : state.events)
                        if (!own.count(event.method))
                            unanswered.push_back("animation event '" + event.method + "' of state '" +
                                                 state.name + "' on '" + object.name + "'");
            // A button's object is named after the operation it calls.
            if (object.GetComponent<ui::Button>() &&
                (object.name.rfind("Button", 0) == 0 || object.name.rfind("Click", 0) == 0))
                buttons.push_back(object.name);
        });
    }

    TempDataDir data;
    std::unique_ptr<app::GameHost> host;
    std::set<std::string> registered;
    std::vector<std::string> unanswered;
    std::vector<std::string> buttons;
};

TEST_F(CallNames, EveryNameTheGameSendsHasAReceiver) {
    // Classes that are not in the scene yet (the timer bars of a run, the language list) count too.
    for (const engine::RegisteredMethodTable& entry : engine::AllMethodTables())
        for (const engine::CallableMethod& m : entry.table().methods)
            registered.emplace(m.name);
    const std::vector<SentName> sent = NamesSentBySources(KD_SOURCE_DIR);
    ASSERT_GT(sent.size(), 20u) << "the scan of " << KD_SOURCE_DIR << " found too few call sites";
    for (const SentName& s : sent)
        if (!registered.count(s.name)) unanswered.push_back("'" + s.name + "' sent at " + s.where);
    for (const std::string& button : buttons)
        if (!registered.count(button)) unanswered.push_back("button '" + button + "'");
    EXPECT_TRUE(unanswered.empty()) << [&] {
        std::string all = "names no behaviour of the game registers:";
        for (const std::string& u : unanswered)
            all += "\n  " + u;
        return all;
    }();
}

}  // namespace
