#include "race/SendViewEnemyNew.h"

#include <cstdlib>
#include <memory>

#include "core/Modules.h"
#include "platform/net/Jpeg.h"
#include "platform/rooms/protocol/RoomProtocol.h"
#include "race/LiveViewSource.h"
#include "race/NetworkMagnager.h"

void SendViewEnemyNew::CallStart() {
    statusSend = false;
    framesShown = 0;
    CancelInvoke("UpdateSendImage");
    if (isWriting) {
        sendImage.assign(std::size_t(widthImage) * std::size_t(heighImage) * 3, 0);
        InvokeRepeating("UpdateSendImage", 0.1f, 0.1f);
    } else {
        receiveImage = nullptr;
    }
}

void SendViewEnemyNew::UpdateSendImage() {
    if (!Modules::startViewOnline) return;
    // A slow link gets no frames at all rather than late ones: the opponent's picture freezes.
    if (NetworkMagnager::PingMs() > maxPing) return;
    LiveViewSource* source = LiveViewSource::current;
    if (!source || !source->Capture(widthImage, heighImage, sendImage)) TestFrame();
    std::vector<std::uint8_t> encoded = net::EncodeJpeg(sendImage, widthImage, heighImage, 70);
    if (encoded.empty()) return;
    byteImage = std::move(encoded);
    statusSend = true;
}

// Without a picture to read (no GPU), a frame that still shows the run is alive: bands of the
// sky and the track with a stripe that moves with the distance run.
void SendViewEnemyNew::TestFrame() {
    ++testFrame_;
    const int stripe = (int(Modules::scorePlayer) + testFrame_) % heighImage;
    for (int y = 0; y < heighImage; ++y)
        for (int x = 0; x < widthImage; ++x) {
            std::uint8_t* p = &sendImage[(std::size_t(y) * std::size_t(widthImage) + std::size_t(x)) * 3];
            const bool sky = y < heighImage / 3;
            const bool lane = !sky && (x * 3 / widthImage) == 1;
            p[0] = sky ? 90 : (lane ? 150 : 110);
            p[1] = sky ? 170 : (lane ? 120 : 90);
            p[2] = sky ? 230 : 70;
            if (std::abs(y - stripe) < 3 && !sky) p[0] = p[1] = p[2] = 240;
        }
}

bool SendViewEnemyNew::WriteState(std::vector<std::uint8_t>& out) {
    if (!isWriting || !statusSend) return false;
    statusSend = false;
    out = byteImage;
    return true;
}

void SendViewEnemyNew::ReadState(const std::vector<std::uint8_t>& data) {
    if (isWriting || !Modules::startViewOnline) return;
    ui::Image* image = myImage.get();
    if (!image) return;
    // A frame larger than the view, or bytes that are not one, is another device's fault: it is
    // dropped before a pixel is decoded, and the picture keeps the last good frame.
    const net::JpegLimits limits{rooms::kMaxStateBytes, widthImage, heighImage};
    const std::optional<net::RgbPicture> frame = net::DecodeJpeg(data, limits);
    if (!frame || frame->width != widthImage || frame->height != heighImage) return;
    auto sprite = std::make_shared<ui::Sprite>();
    sprite->name = "LiveView";
    sprite->width = frame->width;
    sprite->height = frame->height;
    sprite->rgba.resize(std::size_t(frame->width) * std::size_t(frame->height) * 4);
    for (std::size_t i = 0, n = std::size_t(frame->width) * std::size_t(frame->height); i < n; ++i) {
        sprite->rgba[i * 4 + 0] = frame->rgb[i * 3 + 0];
        sprite->rgba[i * 4 + 1] = frame->rgb[i * 3 + 1];
        sprite->rgba[i * 4 + 2] = frame->rgb[i * 3 + 2];
        sprite->rgba[i * 4 + 3] = 255;
    }
    receiveImage = sprite;
    image->sprite = std::move(sprite);
    ++framesShown;
}
