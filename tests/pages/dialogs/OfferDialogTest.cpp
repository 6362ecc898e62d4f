// The menu's free board and free key offers as the game lays them out, over the scripted ads
// back end: the ring fills over the cooldown, a video watched to the end pays, one closed early
// pays nothing, and the offer comes back only after its cooldown.
#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "hero/CooldownOffer.h"
#include "platform/sdk/ads/AdsBackend.h"
#include "platform/sdk/ads/ScriptedAds.h"
#include "platform/ui/Graphic.h"
#include "services/ADSController.h"

namespace {

class OfferDialog : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        auto backend = std::make_unique<ads::ScriptedAds>();
        scripted = backend.get();
        ads::SetBackend(std::move(backend));
        engine::CreateObject("ADSController")->AddComponent<ADSController>();
        counter = engine::CreateObject("Counter")->AddComponent<ui::Label>();
        box = content::BuildOfferDialog(canvas, false, counter);
        offer = box->GetComponent<CooldownOffer>();
        Modules::totalSkis = 3;
    }
    void TearDown() override {
        ads::SetBackend(nullptr);
        DialogTest::TearDown();
    }
    void Pump(float seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) {
            input::Input::BeginFrame();
            world.Frame(1 / 60.0f);
            ads::Update(1 / 60.0f);
        }
    }
    void Open() {
        box->SetActive(true);
        offer->ShowMessageBox();
        Pump(0.1f);
    }

    ads::ScriptedAds* scripted = nullptr;
    ui::Label* counter = nullptr;
    engine::GameObject* box = nullptr;
    CooldownOffer* offer = nullptr;
};

TEST_F(OfferDialog, OnlyAVideoWatchedToTheEndPaysAndTheOfferWaitsItsCooldown) {
    Modules::SaveNewDateTime("GetSkis");
    Open();
    EXPECT_FALSE(offer->allowClick);
    device.now = device::DateTime::FromSeconds(
        device::DateTime::SecondsBetween(device::DateTime::FromSeconds(0), device.now) + 16);
    Pump(1.1f);
    ASSERT_TRUE(offer->allowClick);
    EXPECT_FLOAT_EQ(offer->runProgress->fillAmount, 1);

    scripted->ScriptWatches({ads::ScriptedAds::Watch::closedEarly, ads::ScriptedAds::Watch::toTheEnd});
    offer->ButtonViewAdsClick();
    Pump(8);
    EXPECT_EQ(Modules::totalSkis, 3) << "a video closed early pays nothing";
    EXPECT_FALSE(offer->allowClick) << "the offer waits its cooldown again";

    device.now = device::DateTime::FromSeconds(
        device::DateTime::SecondsBetween(device::DateTime::FromSeconds(0), device.now) + 16);
    Pump(1.1f);
    ASSERT_TRUE(offer->allowClick);
    offer->ButtonViewAdsClick();
    Pump(8);
    EXPECT_GT(Modules::totalSkis, 3) << "a video watched to the end pays boards";
}

}  // namespace
