// The game's texts in its eleven languages, and the list of those languages.
//
// A label reads its text as AllLanguages::menuShop[Modules::indexLanguage] and an item card as
// AllLanguages::heroInfoHero[noteHero][Modules::indexLanguage]. Columns always run in the order
// of listLangShort: EN RU FR DE ES PT SA JP KR CN VN.
//
// The tables are built once, on the first read or by Initialise(), whichever comes first, and
// never change afterwards. The texts themselves are in AllLanguagesData.cpp, one block of eleven
// lines per entry, in the order of the lists below.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
struct Sprite;
}
namespace text {
class Font;
}

// Every single text, grouped by where it is shown: menu (the main page and its dialogs), play
// (in a run and the run dialogs), hero (characters and boards), top (leaderboards), shop,
// other (score page and mystery box), notifi (the reminder notification).
// clang-format off
#define KD_LANGUAGE_TEXTS(X)                                                                         \
    X(menuWaitMoment) X(menuTapToPlay) X(menuGetFree) X(menuOn) X(menuOff) X(menuLow) X(menuMedium) \
    X(menuHigh) X(menuFriend) X(menuCountry) X(menuApply) X(menuCancel) X(menuUpVideo)              \
    X(menuMissions) X(menuChallenge) X(menuTitleMissions) X(menuTitleChallenge) X(menuNoMissions)   \
    X(menuNoChallenge) X(menuNoteMissions) X(menuNoteChallenge) X(menuTopRun) X(menuHero)           \
    X(menuShop) X(menuOnline) X(menuPlay) X(menuGetHoverboard) X(menuGetKeys) X(menuShare)          \
    X(menuButtonShare) X(menuNoteShare) X(menuInvite) X(menuButtonInvite) X(menuNoteInvite)         \
    X(menuFindOpponents) X(menuRate) X(menuButtonRate) X(menuNoteRate) X(menuNoteHoverboard)        \
    X(menuNoteKeys) X(menuPleaseWait) X(menuClickView) X(menuSetting) X(menuLanguage)               \
    X(menuBGMusic) X(menuActionSound) X(menuLevelEffect) X(menuSkyEffect) X(menuSensitivity)        \
    X(menuSpeedJump) X(menuCompititor) X(menuCurvedWorld) X(menuPrivacyPolicy) X(menuQuitGame)      \
    X(menuInforDetail) X(menuInforStart) X(menuInforEnd) X(menuMessageInvite) X(menuTitleInvite)    \
    X(menuCannotSave)                                                                                \
    X(menuAccessibility) X(menuOpen) X(menuReducedMotion) X(menuSoundCues) X(menuKeyLeft)           \
    X(menuKeyRight) X(menuKeyJump) X(menuKeyRoll) X(menuKeyBoard) X(menuKeyPause) X(menuPressKey)   \
    X(menuDefaultKeys) X(menuOneHand)                                                                \
    X(menuRecoveryCode) X(menuRecoveryDone) X(menuRecoveryUnknown) X(menuRecoveryOffline)           \
    X(playBonus) X(playRoad) X(playWinTop) X(playLoseTop) X(playWinDown) X(playLoseDown)            \
    X(playYouWin) X(playYouLose) X(playCoins) X(playWinXTimes) X(playBonusTitle)                    \
    X(playBonusButton) X(playBonusContent) X(playHighScore) X(playSwipeLeft) X(playSwipeRight)      \
    X(playSwipeUp) X(playSwipeDown) X(playUseHoverboard) X(playUseHoverbike) X(playBeginMove)       \
    X(playSaveMe) X(playSetting) X(playGoHome) X(playStartIn) X(playKeyNeed)                        \
    X(playCueChaserNear) X(playCueTrainHorn) X(playCuePowerUpEnding)                                 \
    X(heroCharacters) X(heroHoverboard) X(heroNotEnough) X(heroSelected) X(heroUnlocked)            \
    X(topScore) X(topNoName) X(topDoubleCoin) X(topLoading) X(topTopFriend) X(topTopCountry)        \
    X(topTopWorld) X(topTopMultiplayer) X(topLoginFacebook) X(topNoteGetStart) X(topNoteGetEnd)     \
    X(topNoNetwork) X(topLoginDeviceCode)                                                            \
    X(shopButtonBuy) X(shopBuyItem) X(shopUpgrades) X(shopBuyCoin) X(shopBuyKey) X(shopSingleUse)   \
    X(shopTotal) X(shopUseRight) X(shopNotEnough) X(shopMaxLevel) X(shopMaxNumber)                  \
    X(shopHoverboard) X(shopChestBox) X(shopHeadStart) X(shopScoreBooster) X(shopJetpack)           \
    X(shopSneaker) X(shopCoinMagnet) X(shop2xMultiplier) X(shopHoverbike) X(shopDetailUpgrades)     \
    X(shopDetailHoverboard) X(shopDetailChestbox) X(shopDetailHeadstart)                            \
    X(shopDetailScoreBooster)                                                                        \
    X(otherNewHighScore) X(otherTapContinue) X(otherTapOpen)                                         \
    X(notifiTitle) X(notifiContent)

// The item lists: one card per character (by its noteHero), per board (by its noteSkis), and
// per reward kind of the mystery box and the bonus boxes (coins, keys, hoverboard, head start,
// score booster).
#define KD_LANGUAGE_TEXT_LISTS(X) \
    X(heroInfoHero) X(heroInfoHoverboard) X(otherNameItemBonus) X(otherInfoItemBonus)
// clang-format on

class AllLanguages {
    struct Tables;

public:
    static constexpr int languageCount = 11;

    // One text in every language, column i for language i.
    using Entry = std::array<std::string, languageCount>;

    // A read-only handle on one entry of the tables. It reads like the Entry itself; the point of
    // the handle is that the first read builds the tables, so no page ever sees an empty text
    // because it ran before start-up got round to Initialise().
    class Text {
    public:
        constexpr explicit Text(const Entry Tables::*field) : field(field) {}

        // A language index outside the eleven columns reads as English: a bad index from a
        // damaged save shows a readable label rather than crashing.
        const std::string& operator[](int lang) const;
        const Entry& Columns() const;
        operator const Entry&() const { return Columns(); }

        Entry::const_iterator begin() const { return Columns().begin(); }
        Entry::const_iterator end() const { return Columns().end(); }
        static constexpr std::size_t size() { return languageCount; }

    private:
        const Entry Tables::*field;
    };

    // A read-only handle on one item list, built on first read like Text.
    class TextList {
    public:
        constexpr explicit TextList(const std::vector<Entry> Tables::*field) : field(field) {}

        // A card index outside the list (a template naming a card that does not exist) reads as
        // a card of empty texts, so the page shows a blank card instead of crashing.
        const Entry& operator[](int item) const;
        const std::vector<Entry>& Items() const;
        operator const std::vector<Entry>&() const { return Items(); }

        std::vector<Entry>::const_iterator begin() const { return Items().begin(); }
        std::vector<Entry>::const_iterator end() const { return Items().end(); }
        std::size_t size() const { return Items().size(); }

    private:
        const std::vector<Entry> Tables::*field;
    };

    // The language list, each name written in its own language, and the two-letter codes that
    // the saved record stores. Both are shown or stored as they are, "Deutsche" and "SA" for
    // Arabic included: changing a code would lose the language of every existing save.
    static inline const Entry listLanguage{"English", "Русский",   "Français",  "Deutsche",
                                           "Español", "Português", "عربى",      "日本語",
                                           "한국어",  "中文",      "Tiếng Việt"};
    static inline const Entry listLangShort{"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"};
    // Whether each language may be chosen, by the device language or in the language list.
    // Arabic is read from the right: the dialogs built as rows of a caption and its control lay
    // themselves out mirrored for it (ui::LayOutForDirection).
    static constexpr int kArabic = 6;
    static constexpr bool RightToLeft(int language) { return language == kArabic; }
    static constexpr std::array<bool, languageCount> listSupport{true, true, true, true, true, true,
                                                                 true, true, true, true, true};
    static constexpr char gameName[] = "Kestrovan Dash";

    // The flag images and the two font lists (style A for most labels, style B for some shop,
    // upgrade, cooldown, mission, challenge, share, invite and rating labels), one per language;
    // empty until start-up fills them from the resource holder.
    static inline std::vector<std::shared_ptr<const ui::Sprite>> listIconLang;
    static inline std::vector<const text::Font*> listFontLangA;
    static inline std::vector<const text::Font*> listFontLangB;

    // Builds every table, composing the invite note from the coins paid per invited friend.
    // Only the first call counts: the note keeps the reward it was composed with, and when a
    // text was read before this call, the tables were already built with the default of 300.
    static void Initialise(int coinBonusInvite);

    // The column of a two-letter code ("RU" is 1), or -1 for a code that is not in the list.
    // Exact match: codes are written and read back by the game itself.
    static int IndexOfShort(std::string_view code);

#define KD_DECLARE_TEXT(name) static const Text name;
    KD_LANGUAGE_TEXTS(KD_DECLARE_TEXT)
#undef KD_DECLARE_TEXT
#define KD_DECLARE_TEXT_LIST(name) static const TextList name;
    KD_LANGUAGE_TEXT_LISTS(KD_DECLARE_TEXT_LIST)
#undef KD_DECLARE_TEXT_LIST

private:
    struct Tables {
#define KD_TABLE_TEXT(name) Entry name;
        KD_LANGUAGE_TEXTS(KD_TABLE_TEXT)
#undef KD_TABLE_TEXT
#define KD_TABLE_TEXT_LIST(name) std::vector<Entry> name;
        KD_LANGUAGE_TEXT_LISTS(KD_TABLE_TEXT_LIST)
#undef KD_TABLE_TEXT_LIST
    };

    static const Tables& Storage();
    // The texts, in AllLanguagesData.cpp.
    static Tables BuildTables(int coinBonusInvite);
};
