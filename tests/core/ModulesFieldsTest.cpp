// The console's table of Modules fields and operations: every field is in it, values read and
// write in their text forms, bad values are refused without a change, and scene references
// read as names.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/ModulesTestSupport.h"
#include "platform/ui/Graphic.h"

namespace {

using ModulesFields = ModulesTest;

// An unknown name marks the test as failed but lets it go on: gtest's ASSERT macros return without
// a value, so they cannot be used in a function that returns a string.
std::string Get(std::string_view name) {
    std::string out;
    EXPECT_TRUE(GetModulesField(name, out)) << out;
    return out;
}

// A field added to Modules but not to the table would be invisible to the console and would
// escape the snapshots the tests and replays rely on.
TEST_F(ModulesFields, EveryFieldDeclaredInModulesIsInTheTable) {
    // The header is read as plain text because the language gives no list of a class's static
    // members at run time. Without the ASSERT an unreadable file would show up only as a wrong
    // count at the end.
    std::ifstream header(KD_MODULES_HEADER);
    ASSERT_TRUE(header) << KD_MODULES_HEADER;
    const std::string source{std::istreambuf_iterator<char>(header), std::istreambuf_iterator<char>()};
    const std::vector<std::string_view> names = ModulesFieldNames();
    std::size_t declared = 0;
    // "static inline <type> <name> = ...", "... <name>{...};" or "... <name>;", perhaps wrapped.
    for (std::size_t at = source.find("static inline "); at != std::string::npos;
         at = source.find("static inline ", at + 1)) {
        // Stops before the first character that ends the name: "static inline int totalKey = 10;"
        // gives "static inline int totalKey ", with the blank still on it.
        std::string declaration = source.substr(at, source.find_first_of("={;", at) - at);
        // That trailing blank has to go first, or the search for the last separator would stop at
        // it and yield an empty name.
        declaration.erase(declaration.find_last_not_of(" \n") + 1);
        // The name follows the last separator, be it a space, the line break of a wrapped
        // declaration or the end of a template, pointer or reference type.
        const std::string name = declaration.substr(declaration.find_last_of(" \n>*&") + 1);
        // A group of scene references is reached through the names of its members.
        if (declaration.find("Parts ") != std::string::npos) continue;
        ++declared;
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end())
            << name << " is missing from the table";
    }
    // The loop has shown that no declared field is missing, so equal counts also rule out extra or
    // repeated names in the table.
    EXPECT_EQ(declared, names.size()) << "the table names a field Modules.h does not declare";
}

TEST_F(ModulesFields, ValuesRoundTripInTheirTextForms) {
    struct Case {
        const char* name;
        const char* initial;
        const char* set;
        const char* readBack;
    };
    const Case cases[] = {
        {"totalKey", "10", "-42", "-42"},
        {"speedGame", "0.78", "1.25", "1.25"},
        {"pitchCoin", "0.95", "0.1", "0.1"},  // shortest form that reads back as the same float
        {"useSkis", "false", "true", "true"},
        {"codeHeroUse", "001", "my hero;x", "my hero;x"},
        {"listHeroUnlock", "001", "001;004;006", "001;004;006"},
        {"listNamePlayer", "", "", ""},
        {"fbHighScore", "", "500;400.5", "500;400.5"},
        {"timeUseSkis", "10;12", "10;12.5", "10;12.5"},
        {"colorListLine", "0.9215686;0.9215686;0.9215686;1", "1;0;0.5;1", "1;0;0.5;1"},
        {"statusGame", "menu", "bonusEffect", "bonusEffect"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Get(c.name), c.initial) << c.name;
        std::string error;
        EXPECT_TRUE(SetModulesField(c.name, c.set, error)) << c.name << ": " << error;
        EXPECT_EQ(Get(c.name), c.readBack) << c.name;
    }
    // The texts could agree even if the string were stored whole, so the typed fields are checked
    // as well: "001;004;006" has to become three entries.
    EXPECT_EQ(Modules::listHeroUnlock, (std::vector<std::string>{"001", "004", "006"}));
    EXPECT_EQ(Modules::fbHighScore, (std::vector<float>{500, 400.5f}));
    EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
    EXPECT_TRUE(Modules::listNamePlayer.empty());
}

TEST_F(ModulesFields, BadValuesAreRefusedWithAReasonAndChangeNothing) {
    // A good beginning is not enough ("12x"), 99999999999 does not fit a 32-bit int, "Play"
    // differs from play by its case, and a two-part value takes neither one part nor three. The
    // last three fields can be read as text but refuse the text given here.
    const std::pair<const char*, const char*> cases[] = {
        {"totalKey", "abc"},         {"totalKey", "12x"},     {"totalKey", ""},
        {"totalKey", "99999999999"}, {"speedGame", "nan"},    {"speedGame", "inf"},
        {"useSkis", "yes"},          {"statusGame", "Play"},  {"timeUseSkis", "10"},
        {"timeUseSkis", "1;2;3"},    {"fbHighScore", "5;x"},  {"mainCharacter", "Hero"},
        {"audioButton", "click"},    {"overlapSphere", "on"},
    };
    for (const auto& [name, value] : cases) {
        const std::string before = Get(name);
        std::string error;
        EXPECT_FALSE(SetModulesField(name, value, error)) << name << " = " << value;
        EXPECT_NE(error.find(name), std::string::npos) << error;
        EXPECT_EQ(Get(name), before) << name;
    }
    // One letter more than totalKey: a near match is an unknown name, for writing and for reading.
    std::string error, out;
    EXPECT_FALSE(SetModulesField("totalKeys", "1", error));
    EXPECT_NE(error.find("totalKeys"), std::string::npos);
    EXPECT_FALSE(GetModulesField("totalKeys", out));
}

TEST_F(ModulesFields, SceneReferencesReadAsTheNameOfWhatTheyPointAt) {
    EXPECT_EQ(Get("mainCharacter"), "absent");
    EXPECT_EQ(Get("textXPointPlay"), "absent");
    EXPECT_EQ(Get("iconAvatarNull"), "absent");

    engine::GameObject* hero = engine::CreateObject("Tadita");
    Modules::mainCharacter = hero;
    Modules::textXPointPlay = engine::CreateObject("TextXPoint")->AddComponent<ui::Label>();
    Modules::listHeroUse = {hero, engine::CreateObject("Akio")};
    Modules::listChallenge = {ListChallengeClass("C", nullptr), ListChallengeClass("A", nullptr)};
    EXPECT_EQ(Get("mainCharacter"), "Tadita");
    EXPECT_EQ(Get("textXPointPlay"), "TextXPoint");
    EXPECT_EQ(Get("listHeroUse"), "Tadita;Akio");
    EXPECT_EQ(Get("listChallenge"), "C;A");

    // The reference reads as absent at once, with no frame run in between, and the list keeps the
    // dead entry's place, so Akio stays second.
    engine::Destroy(hero);
    EXPECT_EQ(Get("mainCharacter"), "absent");
    EXPECT_EQ(Get("listHeroUse"), "absent;Akio");
}

TEST_F(ModulesFields, OperationsAnswerTheirResultOrOk) {
    std::string out;
    // The order of these calls matters. With 0 keys the first save-me, which costs 1, fails; with
    // 1 key it succeeds and doubles the next cost, so KeyCostSaveMe then answers 2.
    Modules::totalKey = 0;
    ASSERT_TRUE(CallModulesOperation("HandleReborn", out));
    EXPECT_EQ(out, "false");
    Modules::totalKey = 1;
    ASSERT_TRUE(CallModulesOperation("HandleReborn", out));
    EXPECT_EQ(out, "true");
    ASSERT_TRUE(CallModulesOperation("KeyCostSaveMe", out));
    EXPECT_EQ(out, "2");

    Modules::totalCoin = 777;
    ASSERT_TRUE(CallModulesOperation("SaveCoin", out));
    EXPECT_EQ(out, "ok");
    EXPECT_EQ(Saved("SaveCoin"), "777");

    EXPECT_FALSE(CallModulesOperation("GetTimeItemUse", out));  // takes an argument
    EXPECT_NE(out.find("GetTimeItemUse"), std::string::npos);
}

TEST_F(ModulesFields, SnapshotPutsEveryFieldBack) {
    const ModulesSnapshot snapshot = TakeModulesSnapshot();
    engine::GameObject* hero = engine::CreateObject("Hero");
    Modules::totalCoin = 123456;
    Modules::listSkisUnlock = {"009"};
    Modules::statusGame = StatusGame::play;
    Modules::mainCharacter = hero;
    // The snapshot has to cover references and callbacks too, although SetModulesField does not
    // take them as text.
    Modules::overlapSphere = [](engine::Vec3, float) { return std::vector<engine::GameObject*>{}; };

    snapshot.Restore();

    // These are the start values SetUp had put in place when the snapshot was taken.
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(Modules::listSkisUnlock, std::vector<std::string>{"001"});
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_FALSE(Modules::mainCharacter);
    EXPECT_FALSE(Modules::overlapSphere);
}

}  // namespace
