// The two-player race's side of the room service: it connects, follows the room's notices,
// exchanges the players' names and pictures, runs the handshake that starts both runs together
// and tears the race down when a player leaves. Remote calls reach it on network view 1 on every
// device; the live-view carriers it creates stream their frames through the room's state stream.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/SceneTypes.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"
#include "platform/engine/Ref.h"
#include "platform/rooms/RoomService.h"

class MessageFindOpponent;
class SendViewEnemyNew;

class NetworkMagnager : public engine::BehaviourT<NetworkMagnager>, public rooms::RoomListener {
public:
    static constexpr std::uint32_t kViewId = 1;
    static constexpr const char* kGameVersion = "v1.0";

    // The room service and where it is; set by the host (or a test) before the main scene.
    // Without a service the race never finds a room.
    static inline rooms::RoomService* service = nullptr;
    static inline rooms::RoomServiceSettings serviceSettings;
    static int PingMs() { return service ? service->PingMs() : 0; }

    engine::Ref<engine::GameObject> messageFindBox;
    engine::Ref<engine::GameObject> messageRoomBox;  // the room lobby, closed when the race starts
    engine::Ref<engine::GameObject> tranSyncServer, tranSyncClient;  // "PreSyncServer", "PreSyncClient"
    engine::Ref<ui::Image> imageShowLive;
    engine::Ref<engine::GameObject> cameraRender;
    engine::Ref<engine::GameObject> syncWrite, syncRead;
    ui::SpritePtr receiveImage;  // the opponent's avatar as last received

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void KickPlayer();
    void StartGame();
    void CancelRoom();
    void DisconectNetwork();
    void SyncAvatar();
    void ResetRoom();
    // The hero fell out of the world mid-race: its run ends as an ordinary one, and the race is
    // lost and left, so the opponent is told and wins.
    void LeaveRaceLost();

    // Remote-call handlers.
    void AskJoinRoom(const std::string& namePlayer);
    void SendJoinRoom(const std::string& dataServer);
    void SendKickPlayer(const std::string& namePlayKick);
    void SendSyncServer();
    void SendSyncClient();
    void SendStartGame();
    void SendSyncAvatar(const rooms::Bytes& imageCode);
    void SendNullAvatar();

    static std::string ImportDataArray(const std::vector<std::string>& listInput,
                                       const std::string& charSplit);
    static std::vector<std::string> ExportDataArray(const std::string& dataInput,
                                                    const std::string& charSplit);

    // Who asked for the room being joined: the find-opponent dialog's own requests are undone
    // when it was closed before they completed.
    bool joinFromFindDialog = false;

    // Room service notices.
    void OnConnectionLost(const std::string& reason) override;
    void OnCreatedRoom() override;
    void OnJoinedRoom() override;
    void OnJoinRandomFailed(const std::string& reason) override;
    void OnLeftRoom() override;
    void OnPlayerLeft(const rooms::PlayerInfo& player) override;
    void OnRemoteCall(const rooms::RemoteCall& call) override;
    void OnNetworkObjectCreated(const rooms::NetworkObject& object) override;
    void OnNetworkObjectDestroyed(const rooms::NetworkObject& object) override;
    bool OnWriteState(const rooms::NetworkObject& object, rooms::Bytes& out) override;
    void OnReadState(const rooms::NetworkObject& object, const rooms::Bytes& data) override;

    KD_CALLABLE_TABLE(NetworkMagnager) {
        KD_BIND(CancelRoom);
        KD_BIND(LeaveRaceLost);
        KD_BIND(KickPlayer);
        KD_BIND(StartGame);
        KD_BIND(DisconectNetwork);
    }

private:
    MessageFindOpponent* FindDialog() const;
    SendViewEnemyNew* Carrier(std::uint32_t viewId) const;
    void SetUpReader(engine::GameObject* carrier);
    void ShowRaceCamera(bool shown);
    bool FromMaster(const rooms::RemoteCall& call) const;

    std::map<std::uint32_t, engine::Ref<engine::GameObject>> copies_;  // network view -> scene copy
};
