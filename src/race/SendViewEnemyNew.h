// The live view of the two-player race, on the carrier objects "PreSyncServer" and
// "PreSyncClient" that the race creates on both devices: the writing copy captures the player's
// own view ten times a second and hands the JPEG to the room service's state stream; the reading
// copy shows the opponent's frames in the race banner.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

class SendViewEnemyNew : public engine::BehaviourT<SendViewEnemyNew> {
public:
    engine::Ref<ui::Image> myImage;  // where received frames are shown
    int widthImage = 60;
    int heighImage = 80;
    bool isWriting = true;
    int maxPing = 500;
    std::vector<std::uint8_t> sendImage;  // RGB, widthImage x heighImage
    ui::SpritePtr receiveImage;
    std::vector<std::uint8_t> byteImage;  // the last encoded frame
    bool statusSend = false;
    int framesShown = 0;  // frames received and shown since CallStart

    void CallStart();
    void UpdateSendImage();

    // The state stream: the writer hands over a frame at most once per capture; the reader
    // shows one.
    bool WriteState(std::vector<std::uint8_t>& out);
    void ReadState(const std::vector<std::uint8_t>& data);

    KD_CALLABLE_TABLE(SendViewEnemyNew) {
        KD_BIND(CallStart);
        KD_BIND(UpdateSendImage);
    }

private:
    void TestFrame();
    int testFrame_ = 0;
};
