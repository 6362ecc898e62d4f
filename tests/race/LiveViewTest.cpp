// The live view: frames go out at most once per capture and never over a slow link, and what
// comes in is checked before it is decoded; the avatar likewise.
#include <gtest/gtest.h>

#include "RaceTestSupport.h"
#include "platform/net/Jpeg.h"
#include "race/SendViewEnemyNew.h"

namespace {

// A plain grey picture, three bytes to a pixel, put through the real encoder, so a refusal in the
// tests below comes from its size or from damage done afterwards.
rooms::Bytes Frame(int width, int height) {
    std::vector<std::uint8_t> rgb(std::size_t(width) * std::size_t(height) * 3, 128);
    return net::EncodeJpeg(rgb, width, height);
}

}  // namespace

class LiveViewTest : public RaceTest {
protected:
    // The race running with both carriers: this device's writer (view 10) and the reader of the
    // other's frames (view 11).
    void RaceWithCarriers() {
        // The other player is the master here, so the PreSyncServer object is owned by kOther and
        // the PreSyncClient one by this device.
        Racing(false);
        service.Deliver(rooms::down::Instantiated{{10, kMe, "PreSyncClient", {}, {}}});
        service.Deliver(rooms::down::Instantiated{{11, kOther, "PreSyncServer", {}, {}}});
        Frames(1);
        ASSERT_NE(engine::GameObject::Find("PreSyncServer(Clone)"), nullptr);
        reader = engine::GameObject::Find("PreSyncServer(Clone)")->GetComponent<SendViewEnemyNew>();
        // The reader is wired by hand: the image it draws to and its reading role are set before
        // CallStart.
        reader->myImage = Manager().imageShowLive;
        reader->isWriting = false;
        reader->CallStart();
    }
    void SetPing(int ms) {
        // The clock counts nanoseconds and the pong echoes a ping stamped 0, so the clock's value
        // is itself the round trip: 500 becomes 500000000.
        service.SetClock(std::uint64_t(ms) * 1000000);
        service.Deliver(rooms::down::Pong{0});
        Frames(1);
    }
    SendViewEnemyNew* reader = nullptr;
};

TEST_F(LiveViewTest, SendsAFrameTenTimesASecondAndNoneWhileThePingIsOver500) {
    RaceWithCarriers();
    // 500 is the last ping that still sends and 501 the first that does not; the second 500 shows
    // that sending resumes once the link recovers.
    for (const auto& [ping, sends] : {std::pair{500, true}, std::pair{501, false}, std::pair{500, true}}) {
        SCOPED_TRACE(ping);
        SetPing(ping);
        // Frames sent while the ping was being changed would otherwise count towards the second
        // measured next.
        service.ClearSent();
        Seconds(1);
        const auto states = service.SentOf<rooms::up::State>();
        if (!sends) {
            EXPECT_TRUE(states.empty());
            continue;
        }
        // Ten are expected from 50 world frames of 0.02 s, one in five; the margin of one allows
        // for where in the interval the second begins and for float rounding.
        EXPECT_GE(states.size(), 9u);
        EXPECT_LE(states.size(), 11u);
        for (const auto& s : states) {
            EXPECT_EQ(s.viewId, 10u);
            const auto frame = net::DecodeJpeg(s.data, {rooms::kMaxStateBytes, 60, 80});
            ASSERT_TRUE(frame);
            EXPECT_EQ(frame->width, 60);
            EXPECT_EQ(frame->height, 80);
        }
    }
}

TEST_F(LiveViewTest, ShowsTheOpponentsFramesAndDropsAnythingElse) {
    RaceWithCarriers();
    struct Case {
        const char* what;
        rooms::Bytes bytes;
        bool shown;
    };
    rooms::Bytes truncated = Frame(60, 80);
    // The first third still begins as a real JPEG, so it is the missing picture data that has to
    // be noticed.
    truncated.resize(truncated.size() / 3);
    const Case cases[] = {
        {"a frame", Frame(60, 80), true},       {"too large a picture", Frame(120, 160), false},
        {"another size", Frame(40, 80), false}, {"not a picture", rooms::Bytes(600, 0x41), false},
        {"a cut-off frame", truncated, false},  {"nothing", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter is compared with its value before each delivery, as it keeps growing over
        // the cases.
        const int before = reader->framesShown;
        service.Deliver(rooms::down::State{kOther, 11, c.bytes});
        Frames(1);
        EXPECT_EQ(reader->framesShown, before + (c.shown ? 1 : 0));
    }
    // Only the first case was shown, so a sprite 60 wide here means that the five refused ones
    // left the last good picture in place.
    ASSERT_NE(Manager().imageShowLive.get()->sprite, nullptr);
    EXPECT_EQ(Manager().imageShowLive.get()->sprite->width, 60);
}

TEST_F(RaceTest, TheOpponentsPictureIsDecodedOnlyWhenItIsAReasonableJpeg) {
    InFullRoom(false);
    std::vector<std::uint8_t> rgb(128 * 128 * 3, 200);
    service.Call(kOther, NetworkMagnager::kViewId, "SendSyncAvatar", {rooms::Bytes(700, 0xFF)});
    Frames(1);
    EXPECT_EQ(Modules::fbEnemyAvatar, nullptr);
    EXPECT_EQ(Find().enemyAvatar.get()->sprite, Modules::iconAvatarNull);
    // A real JPEG with few pixels, 1024 by 4, so it is refused for its width and not for being
    // unreadable. The refused pictures come before the good one because the checks rely on
    // fbEnemyAvatar still being null.
    std::vector<std::uint8_t> huge(1024 * 4 * 3, 0);
    service.Call(kOther, NetworkMagnager::kViewId, "SendSyncAvatar", {net::EncodeJpeg(huge, 1024, 4)});
    Frames(1);
    EXPECT_EQ(Modules::fbEnemyAvatar, nullptr);
    service.Call(kOther, NetworkMagnager::kViewId, "SendSyncAvatar", {net::EncodeJpeg(rgb, 128, 128)});
    Frames(1);
    ASSERT_NE(Modules::fbEnemyAvatar, nullptr);
    EXPECT_EQ(Modules::fbEnemyAvatar->width, 128);
    EXPECT_EQ(Find().enemyAvatar.get()->sprite, Modules::fbEnemyAvatar);
}
