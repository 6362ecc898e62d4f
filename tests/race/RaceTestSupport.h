// What the race tests stand on: the shared-state fixture, the race's part of the main scene as
// the game lays it out, a stand-in main page that records the calls the race makes, and the
// scripted room service playing kestrovan-roomd (this device is actor 4, the other player 5).
#pragma once

#include <string>
#include <vector>

#include "content/RaceContent.h"
#include "content/UiBuild.h"
#include "core/ModulesTestSupport.h"
#include "platform/rooms/NameList.h"
#include "platform/rooms/ScriptedRoomService.h"
#include "platform/ui/Graphic.h"
#include "race/MessageFindOpponent.h"
#include "race/NetworkMagnager.h"
#include "race/RunEffectViewEnemy.h"

class StandInMainPage : public engine::BehaviourT<StandInMainPage>, public MainPageSeam {
public:
    std::vector<std::string> calls;
    void ResetGame() override { calls.push_back("ResetGame"); }
    void ChangeLanguageShown() override {}
    void CheckTapNow() override {}
    void ClickPlayGame(bool) override { calls.push_back("ClickPlayGame"); }
    void SetPauseAllowed(bool allowed) override { calls.push_back(allowed ? "pause on" : "pause off"); }
};

class RaceTest : public ModulesTest {
protected:
    static constexpr std::uint32_t kMe = 4;
    static constexpr std::uint32_t kOther = 5;

    void SetUp() override {
        ModulesTest::SetUp();
        NetworkMagnager::service = &service;
        service.AcceptConnections(kMe);
        engine::GameObject* root = content::UiCanvas("ContainMainGame");
        camera = engine::CreateObject("MainCamera", root);
        camera->tag = "MainCamera";
        page = camera->AddComponent<StandInMainPage>();
        Modules::containMainGame = root;
        engine::GameObject* run = content::UiFill("ContainUIPlay", root);
        Modules::runInterface.containUIPlay = run;
        Modules::panelViewEnemy = content::BuildRaceBanner(run);
        engine::GameObject* dialogs = content::UiFill("Dialogs", root);
        race = content::BuildRace(dialogs, root, *camera, Modules::panelViewEnemy.get());
        Modules::networkManager = race.networkManager;
        Modules::resultOnlineBox = race.resultOnlineBox;
        Modules::parentResultOnline = race.parentResultOnline;
        Modules::panelTextEffectWinLose = race.panelTextEffectWinLose;
        Modules::namePlayOnline = "Ann";
        Frames(1);
    }
    void TearDown() override {
        NetworkMagnager::service = nullptr;
        ModulesTest::TearDown();
    }

    // Frames of 0.02 s; the service is polled in each.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(0.02f);
    }
    void Seconds(float s) { Frames(int(s / 0.02f + 0.5f)); }

    MessageFindOpponent& Find() { return *race.findOpponentsBox->GetComponent<MessageFindOpponent>(); }
    NetworkMagnager& Manager() { return *race.networkManager->GetComponent<NetworkMagnager>(); }
    RunEffectViewEnemy& Banner() {
        return *Modules::panelViewEnemy.get()->GetComponent<RunEffectViewEnemy>();
    }

    // The find-opponent dialog opened as the menu opens it, and the service's lobby reached.
    void OpenFindDialog() {
        race.findOpponentsBox->SetActive(true);
        Find().CallStart();
        Seconds(1.02f);  // connected, and the second look asks for a random join
    }
    // A full room that this device made (master) or joined.
    void InFullRoom(bool master) {
        OpenFindDialog();
        service.JoinedRoom("#1", master,
                           master ? std::vector<rooms::PlayerInfo>{{kMe, "Ann"}}
                                  : std::vector<rooms::PlayerInfo>{{kOther, "Bob"}, {kMe, "Ann"}},
                           master ? kMe : kOther);
        Frames(1);
        if (master) {
            service.Deliver(rooms::down::PlayerEntered{{kOther, "Bob"}});
            service.Call(kOther, NetworkMagnager::kViewId, "AskJoinRoom", {std::string("Bob")});
        } else {
            service.Call(kOther, NetworkMagnager::kViewId, "SendJoinRoom", {std::string("Bob;Ann")});
        }
        Frames(1);
    }
    // The race running on this device, as the handshake leaves it.
    void Racing(bool master) {
        InFullRoom(master);
        service.Call(master ? kMe : kOther, NetworkMagnager::kViewId, "SendStartGame");
        Frames(1);
        Modules::panelViewEnemy.get()->SetActive(true);
        Banner().ResetView();
        ASSERT_TRUE(Modules::startViewOnline);
    }
    // The calls this device sent, as "method -> target".
    std::vector<std::string> CallsSent() const {
        std::vector<std::string> out;
        for (const rooms::up::Call& c : service.SentOf<rooms::up::Call>())
            out.push_back(c.method + " -> " + std::to_string(int(c.target)));
        return out;
    }

    rooms::ScriptedRoomService service;
    engine::GameObject* camera = nullptr;
    StandInMainPage* page = nullptr;
    content::RaceParts race;
};
