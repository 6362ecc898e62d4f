// The text tables: the shape every translation must keep for the labels that show it, the fixed
// English texts, the composed entries and the language list.
#include "localization/AllLanguages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace {

using Entry = AllLanguages::Entry;
// The Vietnamese column is the last one, index 10 of the 11 languages. Loops that stop before it
// cover the ten columns sharing one wording, so a language added behind it would break both this
// index and those loops.
constexpr int vietnamese = AllLanguages::languageCount - 1;

// Pairs a table entry with a printable name. The pointer refers to the table's own entry, so
// nothing is copied and the checks read exactly what the labels read.
struct NamedEntry {
    std::string name;
    const Entry* entry;
};

// Every text and every card, named as a failure should name it.
std::vector<NamedEntry> AllEntries() {
    // The two lists come from the localization header as macros that call the given macro once per
    // name. A text or card added there is therefore covered by every loop over AllEntries without
    // a change here. Cards are named with their index, for example "heroInfoHero[3]".
    std::vector<NamedEntry> all;
// #name turns the identifier into its printable name, while the same identifier selects the table
// member whose columns are taken.
#define KD_ADD_TEXT(name) all.push_back({#name, &AllLanguages::name.Columns()});
    KD_LANGUAGE_TEXTS(KD_ADD_TEXT)
#undef KD_ADD_TEXT
#define KD_ADD_LIST(name)                                                                     \
    for (std::size_t i = 0; i < AllLanguages::name.size(); ++i) {                             \
        all.push_back({#name "[" + std::to_string(i) + "]", &AllLanguages::name.Items()[i]}); \
    }
    KD_LANGUAGE_TEXT_LISTS(KD_ADD_LIST)
#undef KD_ADD_LIST
    return all;
}

// Gives a failure message such as "menuShop [RU]" for column 1. The language must be a valid
// column, because the short code is looked up without a range check of its own here.
std::string Where(const NamedEntry& named, int lang) {
    return named.name + " [" + AllLanguages::listLangShort[static_cast<std::size_t>(lang)] + "]";
}

// The mark-up tags of a text in order, or "bad tag at N" / "stray >" where something that is not
// one of the label's tags would show up as raw characters.
std::vector<std::string> MarkupTags(const std::string& text) {
    // On the first bad character the tags gathered so far are dropped and a single message is
    // returned. That message is not a closing tag, so Balanced sees an opening without an end and
    // rejects it, which lets callers treat errors and tags alike.
    std::vector<std::string> tags;
    std::size_t pos = 0;
    while ((pos = text.find_first_of("<>", pos)) != std::string::npos) {
        // Each accepted tag is skipped together with its own '>', so a '>' found here has no '<'
        // before it.
        if (text[pos] == '>') return {"stray > at " + std::to_string(pos)};
        const std::size_t close = text.find('>', pos);
        // A '<' that is never closed becomes an empty tag, which fails both tests below. It must
        // not reach substr with npos as the end.
        const std::string tag = close == std::string::npos ? "" : text.substr(pos, close - pos + 1);
        const bool isClose = tag == "</color>";
        // The size test comes first because the iterator arithmetic needs those characters to
        // exist. "<color=>" has 8 characters, so more than 8 means at least one letter of colour
        // name. In "<color=red>" the range checked is "red"; capitals and hex colours such as
        // "#ff0000" are refused.
        const bool isOpen =
            tag.size() > 8 && tag.compare(0, 7, "<color=") == 0 &&
            std::all_of(tag.begin() + 7, tag.end() - 1, [](char c) { return c >= 'a' && c <= 'z'; });
        if (!isOpen && !isClose) return {"bad tag at " + std::to_string(pos)};
        tags.push_back(tag);
        // close is a real position here, since an unclosed tag has already returned.
        pos = close + 1;
    }
    return tags;
}

// Accepts only strict alternation of open and close, ending closed. Open, close, open, close
// passes; open, open fails at the second tag, because colours may not be nested. An empty list is
// balanced.
bool Balanced(const std::vector<std::string>& tags) {
    bool open = false;
    for (const std::string& tag : tags) {
        const bool isClose = tag == "</color>";
        if (isClose != open) return false;  // a close without an open, or a nested open
        open = !isClose;
    }
    return !open;
}

// Joins the digits of the whole text without separators: "Height: 145 cm\nWeight: 45 kg" gives
// "14545". Comparing two results checks the digits and their order, so a translation that swaps
// two numbers fails. The bytes of multi-byte UTF-8 characters never fall between '0' and '9'.
std::string Digits(const std::string& text) {
    std::string digits;
    std::copy_if(text.begin(), text.end(), std::back_inserter(digits),
                 [](char c) { return c >= '0' && c <= '9'; });
    return digits;
}

// Direct comparisons work for the bytes of UTF-8 text, which may be negative as char and must not
// be passed to std::isspace as they are. Only these three ASCII characters count as space.
bool IsSpace(char c) {
    return c == ' ' || c == '\n' || c == '\t';
}

TEST(AllLanguagesTest, EveryColumnIsFilledAndTrimmed) {
    // Trimmed because labels are built as text + " " + value, and a stray space doubles up.
    for (const NamedEntry& named : AllEntries()) {
        for (int lang = 0; lang < AllLanguages::languageCount; ++lang) {
            const std::string& text = (*named.entry)[static_cast<std::size_t>(lang)];
            // Fatal on purpose of the next check: front() and back() are undefined on an empty
            // string.
            ASSERT_FALSE(text.empty()) << Where(named, lang);
            EXPECT_FALSE(IsSpace(text.front()) || IsSpace(text.back()))
                << Where(named, lang) << ": \"" << text << "\"";
        }
    }
}

TEST(AllLanguagesTest, MarkupIsBalancedAndMatchesEnglishInEveryColumn) {
    for (const NamedEntry& named : AllEntries()) {
        // Column 0 is English and serves as the reference for tag names, colours and order.
        const std::vector<std::string> english = MarkupTags((*named.entry)[0]);
        // Testing balance for English alone is enough, because the other columns must have an
        // identical tag list and so inherit the result.
        EXPECT_TRUE(Balanced(english)) << Where(named, 0);
        for (int lang = 1; lang < AllLanguages::languageCount; ++lang) {
            EXPECT_EQ(MarkupTags((*named.entry)[static_cast<std::size_t>(lang)]), english)
                << Where(named, lang);
        }
    }
}

TEST(AllLanguagesTest, LineBreaksAndNumbersMatchEnglishInEveryColumn) {
    // Layouts are made for the English line count; digits are prices, sizes and rewards.
    int entriesWithBreaks = 0;
    for (const NamedEntry& named : AllEntries()) {
        const std::string& english = (*named.entry)[0];
        const auto breaks = std::count(english.begin(), english.end(), '\n');
        // The comparison adds 1 or 0, so this counts entries with at least one break, not the
        // breaks themselves.
        entriesWithBreaks += breaks > 0;
        for (int lang = 1; lang < AllLanguages::languageCount; ++lang) {
            const std::string& text = (*named.entry)[static_cast<std::size_t>(lang)];
            EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), breaks) << Where(named, lang);
            EXPECT_EQ(Digits(text), Digits(english)) << Where(named, lang);
        }
    }
    // The "\n" in the tables must be real line breaks, not a backslash and an n.
    EXPECT_GT(entriesWithBreaks, 0);
    // Searches for the two characters backslash and n in every column, English included. The count
    // comparison cannot notice them when all columns make the same mistake.
    for (const NamedEntry& named : AllEntries()) {
        for (const std::string& text : *named.entry)
            EXPECT_EQ(text.find("\\n"), std::string::npos) << named.name;
    }
}

TEST(AllLanguagesTest, NamesOfCharactersBoardsAndProductsAreKeptInEveryColumn) {
    struct Case {
        // A reference, so each case reads the table entry in place.
        const Entry& entry;
        std::string name;
    };
    // Names listed with their tags must keep those tags directly around them, so a translation
    // that moves the colour to another word fails as well. The others may stand anywhere in the
    // text.
    const std::vector<Case> cases = {
        {AllLanguages::menuNoteShare, "<color=green>Dived</color>"},
        {AllLanguages::menuNoteShare, "Facebook"},
        {AllLanguages::topLoginFacebook, "FACEBOOK"},
        {AllLanguages::playBonusContent, "<color=green>Outspace SL</color>"},
        {AllLanguages::heroInfoHero[0], "Max"},
        {AllLanguages::heroInfoHero[1], "Tadita"},
        {AllLanguages::heroInfoHero[2], "Akio"},
        {AllLanguages::heroInfoHero[3], "Runubis"},
        {AllLanguages::heroInfoHero[4], "Rock Star"},
        {AllLanguages::heroInfoHero[5], "Kiki"},
    };
    for (const Case& c : cases) {
        for (const std::string& text : c.entry)
            EXPECT_NE(text.find(c.name), std::string::npos) << text;
    }
    // A board card starts with the board's name as its first line, the same in every language.
    for (const Entry& card : AllLanguages::heroInfoHoverboard) {
        // For the first card this is "Tourister 2000". A card without a line break would give
        // npos, and substr then takes the whole text as the title.
        const std::string title = card[0].substr(0, card[0].find('\n'));
        for (const std::string& text : card)
            EXPECT_EQ(text.substr(0, text.find('\n')), title);
    }
}

TEST(AllLanguagesTest, EnglishTextsAreTheGameOwn) {
    struct Case {
        const AllLanguages::Text& text;
        std::string english;
    };
    // Only column 0 is compared, byte for byte, so any change of wording, spacing or mark-up in
    // the English tables needs the same change here. Neighbouring literals are joined into one
    // string; where a long text is split has no meaning.
    const std::vector<Case> cases = {
        {AllLanguages::menuWaitMoment, "Wait a moment..."},
        {AllLanguages::menuGetFree, "Get free Keys, Hoverboard"},
        {AllLanguages::menuNoteMissions,
         "While running, you will see different items on your way. Pick them up, if you collect the "
         "neccessary "
         "number, you will be rewarded with the gift as shown above."},
        {AllLanguages::menuNoteChallenge,
         "While running, you will see the alphabet shown on the road. Pick them up, if you collect the full "
         "letters in the word above, you will be rewarded with a random gift."},
        {AllLanguages::menuNoteShare,
         "Share this game with your friends on your Facebook page to unlock <color=green>Dived</color> for "
         "free."},
        {AllLanguages::menuNoteRate, "<color=green>Rate</color> and review."},
        {AllLanguages::menuNoteHoverboard,
         "Click the button below to get free <color=green>HOVERBOARD</color>."},
        {AllLanguages::menuNoteKeys, "Click the button below to get free <color=orange>KEYS</color>."},
        {AllLanguages::menuCompititor, "COMPETITOR\n(Need to reset)"},
        {AllLanguages::menuMessageInvite, "Come play this great game!"},
        {AllLanguages::menuTitleInvite, "INVITE FRIENDS"},
        {AllLanguages::playWinXTimes, "WIN ? TIMES"},
        {AllLanguages::playBonusButton, "OKAY"},
        {AllLanguages::playBonusContent,
         "You get <color=orange>5000</color> coins and unlock the <color=green>Outspace SL</color> for the "
         "first "
         "time play."},
        {AllLanguages::playUseHoverboard, "Double tap to\nuse <color=lime>HOVERBOARD</color>"},
        {AllLanguages::playUseHoverbike,
         "To use <color=lime>HOVERBIKE</color>\nTap the button with the icon"},
        {AllLanguages::playBeginMove, "Gorgeous moves!\n<color=lime>Let's GO!</color>"},
        {AllLanguages::playKeyNeed, "NEED KEYS:"},
        {AllLanguages::topNoteGetStart, "GET"},
        {AllLanguages::topNoteGetEnd, "COINS IMMEDIATELY"},
        {AllLanguages::shopTotal, "Total:"},
        {AllLanguages::shopNotEnough, "Not enough coin"},
        {AllLanguages::shopDetailHoverboard,
         "If you hit an object while riding a hoverboard, your run won't end."},
        {AllLanguages::shopDetailChestbox,
         "It is a mystery gift box, with ramdom prizes inside, such as, coins, keys, hoverboards and more."},
        {AllLanguages::otherTapOpen, "Tap to open!"},
        {AllLanguages::notifiContent, "You can be the best! Hurry back and put your skills at test!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text[0], c.english);

    // The sizes are checked before cards are read by index. An index past the end reads as a blank
    // card rather than failing, so a wrong count is reported here as what it is.
    ASSERT_EQ(AllLanguages::heroInfoHero.size(), 6u);
    ASSERT_EQ(AllLanguages::heroInfoHoverboard.size(), 9u);
    ASSERT_EQ(AllLanguages::otherNameItemBonus.size(), 5u);
    ASSERT_EQ(AllLanguages::otherInfoItemBonus.size(), 5u);
    EXPECT_EQ(AllLanguages::heroInfoHero[0][0],
              "Name: Max\nMale\nEuropian\n14 years old\nHeight: 145 cm\nWeight: 45 kg\nHobbies: Parkour");
    EXPECT_EQ(AllLanguages::heroInfoHero[3][0],
              "Name: Runubis\nOrigin Egypt\nHeight: 150 cm\nWeight: 48 kg\nHobbies: Mystical Adventures");
    EXPECT_EQ(AllLanguages::heroInfoHoverboard[0][0],
              "Tourister 2000\nLength: 75 cm\nWidth: 24 cm\nWeight: 2.0 kg");
    EXPECT_EQ(AllLanguages::heroInfoHoverboard[8][0],
              "Turbo GX Sport\nLength: 80 cm\nWidth: 50 cm\nWeight: 3.8 kg");
    // Names and descriptions share one index: kind 3 pairs "HEADSTART" with the text about
    // HOVERBIKE. Reordering one list without the other would describe the wrong item.
    const std::vector<std::string> bonusNames = {"COIN PACKAGE", "KEY PACKAGE", "HOVERBOARD", "HEADSTART",
                                                 "SCOREBOOSTER"};
    const std::vector<std::string> bonusInfos = {
        "You can use it to shop for items and upgrades.", "Helps you revive when you crash.",
        "Double-click to use when you are running.", "Lets you use HOVERBIKE at any time.",
        "Boost your score on the go."};
    for (int kind = 0; kind < 5; ++kind) {
        EXPECT_EQ(AllLanguages::otherNameItemBonus[kind][0], bonusNames[static_cast<std::size_t>(kind)]);
        EXPECT_EQ(AllLanguages::otherInfoItemBonus[kind][0], bonusInfos[static_cast<std::size_t>(kind)]);
    }
}

TEST(AllLanguagesTest, ShareMessageBoardTitlesAndNotificationTitleAreComposed) {
    const std::string name = AllLanguages::gameName;
    // The expected sentences below spell the name out, so a changed name stops here with one clear
    // failure instead of many.
    ASSERT_EQ(name, "Kestrovan Dash");
    // The ten columns before Vietnamese carry the English wording for these composed entries; the
    // Vietnamese ones are checked after the loop.
    for (int lang = 0; lang < vietnamese; ++lang) {
        EXPECT_EQ(AllLanguages::menuInforDetail[lang],
                  "Kestrovan Dash is a fun, addicting, endless running game.");
        EXPECT_EQ(AllLanguages::menuInforStart[lang], "I scored");
        EXPECT_EQ(AllLanguages::menuInforEnd[lang], "points, in Kestrovan Dash, what about you?");
        EXPECT_EQ(AllLanguages::heroHoverboard[lang], "HOVERBOARD");
        EXPECT_EQ(AllLanguages::shopHoverboard[lang], "HOVERBOARD");
    }
    EXPECT_EQ(AllLanguages::menuInforDetail[vietnamese],
              "Kestrovan Dash rat vui. hap dan, mot the loai tro choi chay vo han.");
    EXPECT_EQ(AllLanguages::menuInforStart[vietnamese], "Toi dat duoc");
    EXPECT_EQ(AllLanguages::menuInforEnd[vietnamese],
              "diem, trong tro choi Kestrovan Dash, con ban thi sao?");
    EXPECT_EQ(AllLanguages::heroHoverboard[vietnamese], "VÁN BAY");
    EXPECT_EQ(AllLanguages::shopHoverboard[vietnamese], "VÁN BAY");
    for (const std::string& title : AllLanguages::notifiTitle)
        EXPECT_EQ(title, name);
}

TEST(AllLanguagesTest, TextsThatOtherCodeSearchOrFillInStayUnambiguous) {
    // The race title replaces its "?" with a win count: exactly one in every language.
    for (const std::string& title : AllLanguages::playWinXTimes) {
        // With no "?" the count would have no place to go, and with two the title would be
        // ambiguous.
        EXPECT_EQ(std::count(title.begin(), title.end(), '?'), 1) << title;
    }
    // The missions and challenge button tells cancel mode by finding its text among the cancel
    // texts of all languages; an apply text in that set would lock the button in cancel mode.
    const std::set<std::string> cancelTexts(AllLanguages::menuCancel.begin(), AllLanguages::menuCancel.end());
    for (const std::string& apply : AllLanguages::menuApply)
        EXPECT_EQ(cancelTexts.count(apply), 0u) << apply;
    // On and off, and the three effect levels, are told apart by the player in every language.
    for (int lang = 0; lang < AllLanguages::languageCount; ++lang) {
        EXPECT_NE(AllLanguages::menuOn[lang], AllLanguages::menuOff[lang]);
        // A set drops duplicates, so a size of 3 proves that all three texts differ from each
        // other.
        const std::set<std::string> levels = {AllLanguages::menuLow[lang], AllLanguages::menuMedium[lang],
                                              AllLanguages::menuHigh[lang]};
        EXPECT_EQ(levels.size(), 3u) << lang;
    }
}

TEST(AllLanguagesTest, IndicesOutsideTheTablesReadAsEnglishOrAsABlankCard) {
    // Both neighbours of the valid range are tried: -1 and languageCount, the first index past the
    // end. Each falls back to column 0.
    EXPECT_EQ(AllLanguages::menuShop[-1], "SHOP");
    EXPECT_EQ(AllLanguages::menuShop[AllLanguages::languageCount], "SHOP");
    // A valid index for contrast, which shows that the lookup does not simply answer in English
    // every time.
    EXPECT_EQ(AllLanguages::menuShop[1], "МАГАЗИН");
    // There are six hero cards, so 6 is the first index past them. A missing card can still be
    // walked column by column, each one empty, so callers need no check.
    for (int card : {-1, 6, 1000}) {
        for (const std::string& text : AllLanguages::heroInfoHero[card])
            EXPECT_EQ(text, "") << card;
    }
}

TEST(AllLanguagesTest, LanguageListAndCodes) {
    // The order is what matters: a language's position is its column in every text and also its
    // index in the font and flag lists. Moving one name means moving its code and all its columns
    // too.
    const Entry names = {"English", "Русский", "Français", "Deutsche", "Español",   "Português",
                         "عربى",    "日本語",  "한국어",   "中文",     "Tiếng Việt"};
    // Several of these are country codes, such as JP and KR, not ISO language codes such as JA and
    // KO. Look-ups have to use these exact forms.
    const Entry codes = {"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"};
    EXPECT_EQ(AllLanguages::listLanguage, names);
    EXPECT_EQ(AllLanguages::listLangShort, codes);
    for (bool supported : AllLanguages::listSupport)
        EXPECT_TRUE(supported);

    // Code to index must return the same position that the list has, the reverse of reading
    // listLangShort.
    for (int lang = 0; lang < AllLanguages::languageCount; ++lang) {
        EXPECT_EQ(AllLanguages::IndexOfShort(codes[static_cast<std::size_t>(lang)]), lang);
    }
    // An English device maps to "US"; a device language without a code gives "Null".
    for (const char* missing : {"US", "Null", "", "en", "ENG", "E"}) {
        EXPECT_EQ(AllLanguages::IndexOfShort(missing), -1) << missing;
    }
}

// The invite note is composed when the tables are built, which happens once per process. These
// cases run their body in a fresh copy of the test program, where nothing has been read yet.
void InFreshProcess(const std::function<bool()>& body) {
    // In this style GoogleTest starts the test program anew for the child and runs just this test.
    // The "fast" style forks instead, and the child would inherit tables that earlier tests had
    // already built.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The body runs in the child, so its result travels back as the exit code: 0 for success, 1
    // for failure.
    EXPECT_EXIT(std::exit(body() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

// Used in place of EXPECT inside the child process, where a failed EXPECT would not reach the
// parent's result. The reason goes to stderr, and the returned value decides the exit code.
bool Expect(bool ok, const std::string& what) {
    if (!ok) std::cerr << "failed: " << what << "\n";
    return ok;
}

TEST(AllLanguagesTest, InviteNoteTakesTheRewardOfTheFirstInitialise) {
    InFreshProcess([] {
        AllLanguages::Initialise(450);
        AllLanguages::Initialise(700);  // too late: the tables are built
        bool ok =
            Expect(AllLanguages::menuNoteInvite[0] ==
                       "Send out invitations to your friends <color=green>(450 coins/ friend)</color>. The "
                       "more friends you invite, the more coins you will get.",
                   "English note with 450: " + AllLanguages::menuNoteInvite[0]);
        // The note may contain no number but the reward: any other digit would make the joined
        // string differ from "450". Using &= instead of && keeps the loop going, so every failing
        // language is printed.
        for (const std::string& text : AllLanguages::menuNoteInvite) {
            ok &= Expect(Digits(text) == "450", "450 in " + text);
        }
        return ok;
    });
}

TEST(AllLanguagesTest, InviteNoteReadBeforeInitialiseUsesTheDefaultReward) {
    InFreshProcess([] {
        // This read, through any column, builds the tables with the default of 300. The text is
        // copied, so the comparison after Initialise is with the value from before it.
        const std::string before = AllLanguages::menuNoteInvite[7];
        AllLanguages::Initialise(450);
        return Expect(before.find("300") != std::string::npos, "300 in " + before) &&
               Expect(AllLanguages::menuNoteInvite[7] == before, "unchanged by a later Initialise") &&
               Expect(AllLanguages::menuNoteInvite[0].find("(300 coins/ friend)") != std::string::npos,
                      AllLanguages::menuNoteInvite[0]);
    });
}

}  // namespace
