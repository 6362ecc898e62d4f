/*
 * Logs the player in, copies the name, id and picture into Modules, and keeps the stored score and
 * the friends panel current. Answers arrive in callbacks that hold an engine::Ref and act only if
 * it still resolves. A refresh is a chain: PostScore(true) reads the stored score through
 * GetScores, OnGetScore compares it and calls PostScore(false), OnPostScore sets `isPostDone`, and
 * WaitPostThenGet then reads the friends' scores. `checkScore` tells OnGetScore which of the two
 * reads it is answering.
 */
#include "social/FacebookController.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/Modules.h"
#include "localization/AllLanguages.h"
#include "online/PageAchievement.h"
#include "platform/engine/LayerLog.h"
#include "platform/engine/Routine.h"
#include "platform/engine/World.h"
#include "platform/net/Picture.h"
#include "platform/sdk/social/GraphAnswers.h"
#include "platform/ui/Graphic.h"

namespace {

using nlohmann::json;

// Built on the first call. Awake writes this reference and Instance reads it.
engine::Ref<FacebookController>& TheController() {
    static engine::Ref<FacebookController> controller;
    return controller;
}

// The picture of a Graph answer as the interface shows it: its lower-left 128 x 128 (or less)
// with the pivot at the lower-left corner. Nothing for an answer that is no picture.
ui::SpritePtr PictureOf(const social::Result& result) {
    if (result.HasError() || result.rawResult.empty()) return nullptr;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(result.rawResult.data());
    std::optional<net::Picture> picture = net::DecodePicture({bytes, result.rawResult.size()});
    if (!picture) return nullptr;
    auto sprite = std::make_shared<ui::Sprite>();
    sprite->name = "Avatar";
    sprite->width = std::min(picture->width, 128);
    sprite->height = std::min(picture->height, 128);
    sprite->pivot = {0, 0};
    // Rows are kept top first: the region starts `height` rows above the bottom.
    const int firstRow = picture->height - sprite->height;
    // A 200 x 200 picture gives `firstRow` 72, so rows 72 to 199 are copied, 128 * 128 * 4 = 65536
    // bytes. A 100 x 100 picture gives 0 and is copied whole.
    sprite->rgba.reserve(std::size_t(sprite->width) * sprite->height * 4);
    for (int y = firstRow; y < picture->height; ++y) {
        // The step between source rows is the full picture's width, even when the sprite is
        // narrower.
        const auto* row = picture->rgba.data() + std::size_t(y) * picture->width * 4;
        sprite->rgba.insert(sprite->rgba.end(), row, row + std::size_t(sprite->width) * 4);
    }
    return sprite;
}

// "Ann Lee" gives "Ann"; a name without a space comes back whole, and one that starts with a space
// gives an empty string.
std::string FirstWord(const std::string& name) {
    const std::size_t space = name.find(' ');
    return space == std::string::npos ? name : name.substr(0, space);
}

// Null when either the child or its label is missing, so callers test the result and leave that
// text out.
ui::Label* LabelOf(engine::GameObject& row, std::string_view child) {
    engine::GameObject* go = row.FindChild(child);
    return go ? go->GetComponent<ui::Label>() : nullptr;
}

}  // namespace

FacebookController* FacebookController::Instance() {
    return TheController().get();
}

void FacebookController::Awake() {
    // One controller for the whole session: a scene that builds another keeps the first.
    if (FacebookController* first = Instance(); first && first != this) {
        // Modules must go on pointing at the surviving object, not at the one destroyed next. The
        // return also keeps the duplicate from starting the network again.
        Modules::facebookController = engine::Ref<engine::GameObject>(&first->gameObject());
        engine::Destroy(&gameObject());
        return;
    }
    gameObject().DontDestroyOnLoad();
    TheController() = engine::Ref<FacebookController>(this);
    Modules::facebookController = engine::Ref<engine::GameObject>(&gameObject());
    social::SocialNetwork& network = social::Backend();
    engine::Ref<FacebookController> self(this);
    // Runs at once or later as Init's callback, so it captures a Ref and not `this`. The app is
    // activated even if the controller is gone by then; only SetInit needs it.
    auto activated = [self] {
        social::Backend().ActivateApp();
        if (FacebookController* c = self.get()) c->SetInit();
    };
    if (network.IsInitialized())
        activated();
    else
        network.Init(activated);
}

void FacebookController::OnApplicationPause(bool paused) {
    // Only the return from a pause matters. SetInit is not called here, so coming back does not
    // read the name and picture again.
    if (paused) return;
    social::SocialNetwork& network = social::Backend();
    if (network.IsInitialized())
        network.ActivateApp();
    else
        network.Init([] { social::Backend().ActivateApp(); });
}

void FacebookController::SetInit() {
    DealWithFBMenus(social::Backend().IsLoggedIn());
}

// Asks for the read permissions alone; LoginReadCallback asks for the publish permission once the
// player is logged in.
void FacebookController::FBlogin() {
    engine::Ref<FacebookController> self(this);
    social::Backend().LogInWithReadPermissions({"user_friends", "public_profile", "email"},
                                               [self](const social::Result& r) {
                                                   if (FacebookController* c = self.get())
                                                       c->LoginReadCallback(r);
                                               });
}

void FacebookController::LoginReadCallback(const social::Result& result) {
    social::SocialNetwork& network = social::Backend();
    if (result.HasError()) {
        engine::Log("Facebook login: " + result.error);
        return;
    }
    // An answer without an error is not taken as a login: the network's own state decides whether
    // the bonus is paid.
    if (network.IsLoggedIn()) {
        engine::Ref<FacebookController> self(this);
        network.LogInWithPublishPermissions({"publish_actions"}, [self](const social::Result& r) {
            if (FacebookController* c = self.get()) c->LoginPublishCallback(r);
        });
        // Paid while the flag reads "No". Setting it to "Yes" and saving it keeps later logins
        // from paying again, and the bonus does not wait for the publish permission's answer.
        if (Modules::bonusFacebook == "No") {
            Modules::totalCoin += 10000;
            Modules::SaveCoin();
            ShowCoinsOnLeaderboard();
            Modules::bonusFacebook = "Yes";
            Modules::SaveBonusFacebook();
        }
    }
    DealWithFBMenus(network.IsLoggedIn());
}

void FacebookController::LoginPublishCallback(const social::Result&) {}

// The login is started from the leaderboard page: while it shows, its coin total takes the bonus.
void FacebookController::ShowCoinsOnLeaderboard() {
    engine::GameObject* root = Modules::containAchievement.get();
    if (!root || !root->activeSelf()) return;
    // The page component sits on the child "MainCamera"; if the camera, the page or its label is
    // missing, nothing is written.
    engine::GameObject* camera = root->FindChild("MainCamera");
    PageAchievement* page = camera ? camera->GetComponent<PageAchievement>() : nullptr;
    if (ui::Label* coins = page ? page->textCoin.get() : nullptr)
        coins->text = std::to_string(Modules::totalCoin);
}

// Reads the name and the picture in two separate requests, each with its own callback, so neither
// depends on the other succeeding. When logged out it returns without clearing what Modules
// already holds.
void FacebookController::DealWithFBMenus(bool isLoggedIn) {
    if (!isLoggedIn) return;
    social::SocialNetwork& network = social::Backend();
    engine::Ref<FacebookController> self(this);
    network.Api("/me?fields=first_name", social::Method::get, {}, [self](const social::Result& r) {
        if (FacebookController* c = self.get()) c->DisplayUsername(r);
    });
    network.Api("/me/picture?type=square&height=128&width=128", social::Method::get, {},
                [self](const social::Result& r) {
                    if (FacebookController* c = self.get()) c->DisplayProfilePic(r);
                });
    Modules::fbID = network.UserId();
}

void FacebookController::DisplayUsername(const social::Result& result) {
    if (result.HasError()) {
        engine::Log("Facebook name: " + result.error);
        return;
    }
    // With exceptions turned off, malformed text parses to a discarded value, which is not an
    // object, so the name stays as it was.
    json answer = json::parse(result.rawResult, nullptr, false);
    if (!answer.is_object()) return;
    auto it = answer.find("first_name");
    if (it != answer.end() && it->is_string()) Modules::fbName = it->get<std::string>();
}

void FacebookController::DisplayProfilePic(const social::Result& result) {
    ui::SpritePtr picture = PictureOf(result);
    // The sprite and the link change together: without a decodable picture both keep their earlier
    // values.
    if (!picture) return;
    Modules::fbMyAvatar = picture;
    Modules::fbLinkAvatar = social::Backend().GraphBase() + Modules::fbID + "/picture?g&width=128&height=128";
}

// With `check` true this only starts the read of the stored score; the post itself happens when
// OnGetScore calls back with false.
void FacebookController::PostScore(bool check) {
    checkScore = check;
    if (check) {
        GetScores();
        return;
    }
    // If the stored score is not beaten it is posted again unchanged. The store is not lowered,
    // and the answer still arrives to set `isPostDone`. The new score is rounded to a whole number
    // first.
    const int score = postNewScore ? int(std::nearbyint(Modules::totalScore)) : oldScore;
    engine::Ref<FacebookController> self(this);
    social::Backend().Api("/me/scores", social::Method::post, {{"score", std::to_string(score)}},
                          [self](const social::Result& r) {
                              if (FacebookController* c = self.get()) c->OnPostScore(r);
                          });
}

void FacebookController::OnPostScore(const social::Result& result) {
    // The friends' list is read either way: a store that failed leaves the old score there.
    engine::Log("Facebook score post: " + (result.HasError() ? result.error : result.rawResult));
    // Set after a failure too, because WaitPostThenGet waits on this flag alone.
    isPostDone = true;
}

// The path follows `checkScore`: the player's own entry while checking, the app's score list
// otherwise. PostScore must therefore have set the flag before this runs.
void FacebookController::GetScores() {
    const std::string path =
        checkScore ? "/" + social::Backend().UserId() + "/scores" : "/app/scores?fields=score,user.limit(30)";
    engine::Ref<FacebookController> self(this);
    social::Backend().Api(path, social::Method::get, {}, [self](const social::Result& r) {
        if (FacebookController* c = self.get()) c->OnGetScore(r);
    });
}

std::vector<FriendScore> FacebookController::DeserializeScores(const std::string& response) {
    std::vector<FriendScore> out;
    for (social::ScoreEntry& e : social::ReadScores(response))
        out.push_back({std::move(e.id), std::move(e.name), e.score});
    return out;
}

void FacebookController::OnGetScore(const social::Result& result) {
    // Decided once, before the loop, because `getEnemy` is cleared at the end. The rival lists are
    // emptied before the result is looked at, so a failed read leaves them empty and not stale.
    const bool fillRivals = getEnemy && Modules::countryEnemy != 1 && !checkScore;
    if (fillRivals) {
        Modules::fbNameEnemy.clear();
        Modules::fbHighScore.clear();
        Modules::fbAvatarEnemy.clear();
    }
    scoresList = result.HasError() ? std::vector<FriendScore>{} : DeserializeScores(result.rawResult);
    // Both reads of a refresh come through here, so the panel built for the player's own score is
    // replaced by the one for the friends.
    if (engine::GameObject* old = panelGetInfo.get()) engine::Destroy(old);
    panelGetInfo = {};
    engine::GameObject* content = nullptr;
    engine::GameObject* item = nullptr;
    if (engine::GameObject* source = panelListFriend.get()) {
        engine::GameObject* panel = engine::Instantiate(*source);
        panelGetInfo = engine::Ref<engine::GameObject>(panel);
        content = panel->FindChild("Content");
        item = content ? content->FindChild("Item") : nullptr;
    }
    int i = 0;
    for (const FriendScore& entry : scoresList) {
        engine::GameObject* row = nullptr;
        // The first entry uses the template row itself and later entries clone it. The clones
        // start with the first row's text, which FillRow overwrites, and with its untouched
        // colour.
        if (item) row = i == 0 ? item : engine::Instantiate(*item, content);
        const std::string shown = FirstWord(entry.name);
        const std::string pictureUrl = GetPictureURL(entry.id, 128, 128);
        // Only scores at or above the player's become rivals: with a total of 800, an entry of 800
        // counts and 799 does not. The three lists grow together, so one index means the same
        // friend in each.
        if (fillRivals && float(entry.score) >= Modules::totalScore) {
            Modules::fbNameEnemy.push_back(shown);
            Modules::fbHighScore.push_back(float(entry.score));
            // The picture path starts with "/", which is dropped because the base is joined
            // directly to what follows, as in DisplayProfilePic.
            Modules::fbAvatarEnemy.push_back(social::Backend().GraphBase() + pictureUrl.substr(1));
        }
        // An answer with no entries leaves the previous value in place.
        if (checkScore) oldScore = entry.score;
        // Counted up before the row is filled, so the first row shows 1 and the even values below
        // are the second, fourth and later even rows.
        ++i;
        if (row) {
            if (i % 2 == 0) {
                // odd rows (counted from 0) take the list's second colour
                if (auto* back = row->GetComponent<ui::Image>()) back->color = Modules::colorListLine;
            }
            FillRow(*row, entry, i);
            // The callback holds the image and not the controller, since a later read may destroy
            // this panel before the picture arrives.
            engine::Ref<ui::Image> avatar;
            if (engine::GameObject* a = row->FindChild("Avatar"))
                avatar = engine::Ref<ui::Image>(a->GetComponent<ui::Image>());
            social::Backend().Api(pictureUrl, social::Method::get, {}, [avatar](const social::Result& r) {
                ui::Image* image = avatar.get();
                if (!image) return;
                if (ui::SpritePtr picture = PictureOf(r)) image->sprite = picture;
            });
        }
    }
    // Only the friends' read ends the hand-shake. `getEnemy` serves one read, so a later one fills
    // no rivals unless it is set again.
    if (!checkScore) {
        isGetDone = true;
        getEnemy = false;
    } else {
        // With 500 stored and a total of 800, 800 is posted; with 900 stored, 900 is posted again.
        // PostScore(false) also clears `checkScore`, which turns the next GetScores to the
        // friends.
        postNewScore = float(oldScore) < Modules::totalScore;
        PostScore(false);
    }
}

void FacebookController::FillRow(engine::GameObject& row, const FriendScore& entry, int index) {
    if (ui::Label* name = LabelOf(row, "Name")) name->text = FirstWord(entry.name);
    if (ui::Label* score = LabelOf(row, "Score")) score->text = std::to_string(entry.score);
    if (ui::Label* number = LabelOf(row, "Index")) number->text = std::to_string(index);
}

std::string FacebookController::GetPictureURL(const std::string& facebookID, std::optional<int> width,
                                              std::optional<int> height, const std::string& type) {
    std::string path = "/" + facebookID + "/picture";
    std::string query;
    if (width) query += "&width=" + std::to_string(*width);
    if (height) query += "&height=" + std::to_string(*height);
    if (!type.empty()) query += "&type=" + type;
    // The leading "g" lets every parameter start with "&": id 42 at 128 by 128 gives
    // "/42/picture?g&width=128&height=128".
    return query.empty() ? path : path + "?g" + query;
}

// The friends are read only after the post has been answered, so their list can include the score
// just stored.
engine::Routine FacebookController::WaitPostThenGet() {
    co_await engine::WaitUntil([this] { return isPostDone; });
    GetScores();
}

void FacebookController::RefreshFriends(bool fillRivals) {
    if (!social::Backend().IsLoggedIn()) return;
    // The flags are reset before PostScore, or an answer that came back during the call would have
    // its flag wiped.
    isPostDone = false;
    isGetDone = false;
    getEnemy = fillRivals;
    PostScore(true);
    StartRoutine(WaitPostThenGet());
}

void FacebookController::ShareWithFriends() {
    social::Backend().ShareLink({"", "Name", "DES", ""}, {});
}

void FacebookController::InviteFriends() {
    social::Backend().SendAppRequest(
        {"This game is awesome, join me. now.", 0, "", "Invite your friends to join you"}, {});
}

bool FacebookController::IsLoggedIn() const {
    return social::Backend().IsLoggedIn();
}

std::string FacebookController::LoginPromptText() const {
    std::optional<social::LoginPrompt> prompt = social::Backend().PendingLogin();
    if (!prompt) return {};
    // The address and the code are the server's words: they go in where the language puts
    // them, and nothing in them is read as a marker.
    const std::string& pattern = AllLanguages::topLoginDeviceCode[Modules::indexLanguage];
    std::string text;
    // One pass over the pattern: 9 and 6 are the lengths of the two markers, and `at` moves past
    // each. Near the end compare sees a shorter piece, which simply does not match. Other bytes
    // are copied one by one, so multi-byte characters stay intact.
    for (std::size_t at = 0; at < pattern.size();) {
        if (pattern.compare(at, 9, "{address}") == 0) {
            text += prompt->verificationUri;
            at += 9;
        } else if (pattern.compare(at, 6, "{code}") == 0) {
            text += prompt->userCode;
            at += 6;
        } else {
            text += pattern[at++];
        }
    }
    return text;
}
