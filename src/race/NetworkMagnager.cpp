#include "race/NetworkMagnager.h"

#include <algorithm>
#include <memory>

#include "core/Modules.h"
#include "platform/engine/LayerLog.h"
#include "platform/engine/RefHelpers.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/net/Jpeg.h"
#include "platform/render/SceneComponents.h"
#include "platform/rooms/NameList.h"
#include "platform/ui/Graphic.h"
#include "race/LiveViewSource.h"
#include "race/MessageFindOpponent.h"
#include "race/RunEffectViewEnemy.h"
#include "race/SendViewEnemyNew.h"

using engine::GameObject;
using rooms::CallTarget;

namespace {

RunEffectViewEnemy* Banner() {
    return engine::ComponentOn<RunEffectViewEnemy>(Modules::panelViewEnemy);
}

// The race banner, shown if it is not yet: a race that ends before its run's panel came up (the
// other player left during the start) still ends in a result rather than a run without one.
RunEffectViewEnemy* ShownBanner() {
    RunEffectViewEnemy* banner = Banner();
    if (banner && !engine::Shown(Modules::panelViewEnemy)) {
        Modules::panelViewEnemy.get()->SetActive(true);
        banner->ResetView();
    }
    return banner;
}

ui::SpritePtr SpriteOf(const net::RgbPicture& picture) {
    auto sprite = std::make_shared<ui::Sprite>();
    sprite->name = "AvatarEnemy";
    sprite->width = picture.width;
    sprite->height = picture.height;
    sprite->pivot = {0.5f, 0.5f};
    sprite->pixelsPerUnit = 100;
    const std::size_t n = std::size_t(picture.width) * std::size_t(picture.height);
    sprite->rgba.resize(n * 4);
    for (std::size_t i = 0; i < n; ++i) {
        std::copy_n(&picture.rgb[i * 3], 3, &sprite->rgba[i * 4]);
        sprite->rgba[i * 4 + 3] = 255;
    }
    return sprite;
}

}  // namespace

void NetworkMagnager::Awake() {
    Modules::networkManager = &gameObject();
}

void NetworkMagnager::Start() {
    auto blank = std::make_shared<ui::Sprite>();
    blank->width = blank->height = 128;
    blank->rgba.assign(128 * 128 * 4, 0);
    receiveImage = std::move(blank);
    if (service) service->SetListener(this);
}

void NetworkMagnager::Update() {
    // Unscaled: a paused game still answers the service, or it would be timed out.
    if (service) service->Poll(engine::Time::unscaledDeltaTime);
}

void NetworkMagnager::OnDestroy() {
    if (service) service->SetListener(nullptr);
}

MessageFindOpponent* NetworkMagnager::FindDialog() const {
    return engine::ComponentOn<MessageFindOpponent>(messageFindBox);
}

// ---- Requests ----

void NetworkMagnager::KickPlayer() {
    if (!service || !service->IsMaster() || Modules::listNamePlayer.size() < 2) return;
    service->Call(kViewId, "SendKickPlayer", CallTarget::others, {Modules::listNamePlayer[1]});
}

void NetworkMagnager::StartGame() {
    if (!service || !service->IsMaster() || service->PlayerCount() != 2 || !service->RoomOpen()) return;
    service->SetRoomOpen(false);
    if (GameObject* tmpl = tranSyncServer.get()) service->Instantiate(tmpl->name);
    service->Call(kViewId, "SendSyncServer", CallTarget::others);
}

void NetworkMagnager::CancelRoom() {
    if (service && service->InRoom()) service->LeaveRoom();
}

void NetworkMagnager::DisconectNetwork() {
    if (service) service->Disconnect();
}

void NetworkMagnager::SyncAvatar() {
    if (!service) return;
    if (const ui::Sprite* mine = Modules::fbMyAvatar.get(); mine && mine->width > 0 && mine->height > 0) {
        const std::size_t n = std::size_t(mine->width) * std::size_t(mine->height);
        if (mine->rgba.size() == n * 4) {
            std::vector<std::uint8_t> rgb(n * 3);
            for (std::size_t i = 0; i < n; ++i)
                std::copy_n(&mine->rgba[i * 4], 3, &rgb[i * 3]);
            rooms::Bytes jpeg = net::EncodeJpeg(rgb, mine->width, mine->height);
            // A picture too large for one call goes as none rather than not at all.
            if (!jpeg.empty() && jpeg.size() <= rooms::kMaxBlobBytes &&
                service->Call(kViewId, "SendSyncAvatar", CallTarget::others, {std::move(jpeg)}))
                return;
        }
    }
    service->Call(kViewId, "SendNullAvatar", CallTarget::others);
}

void NetworkMagnager::ResetRoom() {
    engine::Destroy(syncWrite.get());
    engine::Destroy(syncRead.get());
    for (auto& [id, copy] : copies_)
        engine::Destroy(copy.get());
    copies_.clear();
    syncWrite = nullptr;
    syncRead = nullptr;
    ShowRaceCamera(false);
    Modules::listNamePlayer.clear();
    if (Modules::startViewOnline)
        if (RunEffectViewEnemy* banner = ShownBanner()) banner->StartView(false);
    if (MainPageSeam* page = Modules::MainPage()) page->SetPauseAllowed(true);
    engine::SetShown(messageFindBox, false);
}

void NetworkMagnager::LeaveRaceLost() {
    if (!Modules::startViewOnline) return;
    ++Modules::loseNow;
    // Cleared first, so the tear-down shows no banner over the run's own ending.
    Modules::startViewOnline = false;
    CancelRoom();
}

// ---- Room notices ----

void NetworkMagnager::OnConnectionLost(const std::string& reason) {
    engine::Logf("Room: connection lost (%s)", reason.c_str());
    // A run that has already ended (the crash left the room, but the link broke before the
    // service answered) takes the ordinary way: the tear-down shows the loss and the result.
    if (Modules::startViewOnline && Modules::statusGame == StatusGame::over) ++Modules::failNow;
    if (Modules::startViewOnline && Modules::statusGame != StatusGame::over) {
        ++Modules::failNow;
        // The race is lost for this device, but its run is its own: it goes on as an ordinary
        // run, so the banner only reports the loss of the link.
        ++Modules::loseNow;
        if (RunEffectViewEnemy* banner = Banner(); banner && engine::Shown(Modules::panelViewEnemy))
            banner->ShowConnectionLost();
        Modules::startViewOnline = false;
    }
    ResetRoom();
}

void NetworkMagnager::OnCreatedRoom() {
    Modules::listNamePlayer = {Modules::namePlayOnline};
}

void NetworkMagnager::OnJoinedRoom() {
    const bool fromDialog = joinFromFindDialog;
    joinFromFindDialog = false;
    // The player closed the find-opponent dialog while its room was still being found or made:
    // the room is left at once rather than keeping the player waiting in it unseen.
    if (const MessageFindOpponent* find = FindDialog(); fromDialog && find && find->isClose) {
        CancelRoom();
        return;
    }
    if (!service || service->IsMaster()) return;
    service->Call(kViewId, "AskJoinRoom", CallTarget::master, {Modules::namePlayOnline});
}

void NetworkMagnager::OnJoinRandomFailed(const std::string&) {
    if (MessageFindOpponent* find = FindDialog(); find && joinFromFindDialog) find->OnJoinRandomFailed();
}

void NetworkMagnager::OnLeftRoom() {
    ResetRoom();
}

void NetworkMagnager::OnPlayerLeft(const rooms::PlayerInfo&) {
    if (Modules::startViewOnline)
        if (RunEffectViewEnemy* banner = ShownBanner()) banner->StartView(true);
    CancelRoom();
}

// ---- Remote calls ----

bool NetworkMagnager::FromMaster(const rooms::RemoteCall& call) const {
    return service && call.sender == service->MasterActor();
}

void NetworkMagnager::OnRemoteCall(const rooms::RemoteCall& call) {
    if (call.viewId != kViewId || !service) return;
    const std::string* text = nullptr;
    const rooms::Bytes* bytes = nullptr;
    if (!call.args.empty()) {
        text = std::get_if<std::string>(&call.args[0]);
        bytes = std::get_if<rooms::Bytes>(&call.args[0]);
    }
    const bool self = call.sender == service->localActor();
    const std::string& m = call.method;
    // What only the room's master may ask of the others is taken from the master alone, and what
    // is asked of the master only from the other player: a third party's call changes nothing.
    if (m == "AskJoinRoom" && text && service->IsMaster() && !self) {
        AskJoinRoom(*text);
    } else if (m == "SendJoinRoom" && text && FromMaster(call) && !self) {
        SendJoinRoom(*text);
    } else if (m == "SendKickPlayer" && text && FromMaster(call) && !self) {
        SendKickPlayer(*text);
    } else if (m == "SendSyncAvatar" && bytes && !self) {
        SendSyncAvatar(*bytes);
    } else if (m == "SendNullAvatar" && !self) {
        SendNullAvatar();
    } else if (m == "SendSyncServer" && FromMaster(call) && !self) {
        SendSyncServer();
    } else if (m == "SendSyncClient" && service->IsMaster() && !self) {
        SendSyncClient();
    } else if (m == "SendStartGame" && FromMaster(call)) {
        SendStartGame();
    } else {
        engine::Logf("Room: ignored call \"%s\" from %u", m.c_str(), unsigned(call.sender));
    }
}

void NetworkMagnager::AskJoinRoom(const std::string& namePlayer) {
    Modules::listNamePlayer.push_back(namePlayer);
    service->Call(kViewId, "SendJoinRoom", CallTarget::others,
                  {rooms::JoinNameList(Modules::listNamePlayer)});
}

void NetworkMagnager::SendJoinRoom(const std::string& dataServer) {
    Modules::listNamePlayer = rooms::SplitNameList(dataServer);
}

void NetworkMagnager::SendKickPlayer(const std::string& namePlayKick) {
    if (Modules::namePlayOnline == namePlayKick) CancelRoom();
}

void NetworkMagnager::SendSyncServer() {
    GameObject* server = GameObject::Find("PreSyncServer(Clone)");
    syncRead = server;
    if (server) SetUpReader(server);
    if (GameObject* tmpl = tranSyncClient.get()) service->Instantiate(tmpl->name);
    service->Call(kViewId, "SendSyncClient", CallTarget::master);
}

void NetworkMagnager::SendSyncClient() {
    GameObject* client = GameObject::Find("PreSyncClient(Clone)");
    syncRead = client;
    if (client) SetUpReader(client);
    service->Call(kViewId, "SendStartGame", CallTarget::all);
}

void NetworkMagnager::SendStartGame() {
    ShowRaceCamera(true);
    Modules::startViewOnline = true;
    if (MainPageSeam* page = Modules::MainPage()) page->ClickPlayGame(false);
    engine::SetShown(messageFindBox, false);
    engine::SetShown(messageRoomBox, false);
}

void NetworkMagnager::SendSyncAvatar(const rooms::Bytes& imageCode) {
    // Another device's bytes: bounded in size and in picture size before any pixel is decoded.
    const net::JpegLimits limits{rooms::kMaxBlobBytes, 256, 256};
    std::string why;
    if (std::optional<net::RgbPicture> picture = net::DecodeJpeg(imageCode, limits, &why)) {
        receiveImage = SpriteOf(*picture);
        Modules::fbEnemyAvatar = receiveImage;
    } else {
        engine::Logf("Room: the opponent's picture was refused (%s)", why.c_str());
    }
    if (MessageFindOpponent* find = FindDialog()) find->UpdateAvatarEnemy();
}

void NetworkMagnager::SendNullAvatar() {
    if (MessageFindOpponent* find = FindDialog()) find->UpdateAvatarEnemy();
}

// ---- Network objects: the live-view carriers ----

void NetworkMagnager::OnNetworkObjectCreated(const rooms::NetworkObject& object) {
    GameObject* tmpl = nullptr;
    for (const engine::Ref<GameObject>& t : {tranSyncServer, tranSyncClient})
        if (t.get() && t.get()->name == object.info.templateName) tmpl = t.get();
    // A template this game does not know is another version's; nothing is made of it.
    if (!tmpl) return;
    GameObject* copy = engine::Instantiate(*tmpl, nullptr);
    copy->SetActive(true);
    copies_[object.info.viewId] = copy;
    if (!object.mine) return;
    syncWrite = copy;
    if (SendViewEnemyNew* view = copy->GetComponent<SendViewEnemyNew>()) {
        view->myImage = imageShowLive;
        view->isWriting = true;
        view->CallStart();
    }
}

void NetworkMagnager::OnNetworkObjectDestroyed(const rooms::NetworkObject& object) {
    auto it = copies_.find(object.info.viewId);
    if (it == copies_.end()) return;
    engine::Destroy(it->second.get());
    copies_.erase(it);
}

SendViewEnemyNew* NetworkMagnager::Carrier(std::uint32_t viewId) const {
    auto it = copies_.find(viewId);
    return it == copies_.end() ? nullptr : engine::ComponentOn<SendViewEnemyNew>(it->second);
}

bool NetworkMagnager::OnWriteState(const rooms::NetworkObject& object, rooms::Bytes& out) {
    SendViewEnemyNew* view = Carrier(object.info.viewId);
    return view && view->WriteState(out);
}

void NetworkMagnager::OnReadState(const rooms::NetworkObject& object, const rooms::Bytes& data) {
    if (SendViewEnemyNew* view = Carrier(object.info.viewId)) view->ReadState(data);
}

void NetworkMagnager::SetUpReader(GameObject* carrier) {
    if (SendViewEnemyNew* view = carrier->GetComponent<SendViewEnemyNew>()) {
        view->myImage = imageShowLive;
        view->isWriting = false;
        view->CallStart();
    }
}

void NetworkMagnager::ShowRaceCamera(bool shown) {
    GameObject* camera = cameraRender.get();
    if (!camera) return;
    if (render::SceneCamera* c = camera->GetComponent<render::SceneCamera>()) {
        // Without a target to draw into, the camera would draw over the window: it stays off.
        const LiveViewSource* source = LiveViewSource::current;
        c->target = source ? const_cast<LiveViewSource*>(source)->Target() : nullptr;
        c->SetEnabled(c->target != nullptr);
    }
    camera->SetActive(shown);
}

// ---- Helpers ----

std::string NetworkMagnager::ImportDataArray(const std::vector<std::string>& listInput,
                                             const std::string& charSplit) {
    std::string out;
    for (std::size_t i = 0; i < listInput.size(); ++i) {
        if (i) out += charSplit;
        out += listInput[i];
    }
    return out;
}

std::vector<std::string> NetworkMagnager::ExportDataArray(const std::string& dataInput,
                                                          const std::string& charSplit) {
    std::vector<std::string> out(1);
    for (char c : dataInput) {
        if (charSplit.find(c) != std::string::npos)
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}
