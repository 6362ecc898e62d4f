// The score server's answers and forms, as pure functions: the forms of the four score scripts,
// the post's "Done", and the ranking list, lines of "name;picture;score" that the leaderboard
// rows and the rival list are built from.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/Form.h"

namespace online {

// The game's table on the score server; every form carries it.
inline constexpr std::string_view kScoreTable = "useKestrovan";
// How many lines every list request asks for.
inline constexpr std::string_view kListLimit = "30";

// The values of the score post, as the game holds them.
struct ScorePost {
    std::string idUser;    // the device's unique identifier
    std::string name;      // Modules::fbName
    std::string avatar;    // Modules::fbLinkAvatar; empty is sent as "Null"
    float totalScore = 0;  // the best score, sent rounded (halves to even)
    std::string country;   // the stored country code; empty is sent as "Null"
    int win = 0, lose = 0, fail = 0;
};

// To linkPost: table, idUser, name, avatar, score, country, win, lose, fail.
net::Form ScorePostForm(const ScorePost& post);
// To linkGet and linkGetDataMultiplayer: table, limit.
net::Form WorldListForm();
net::Form MultiplayerListForm();
// To linkGetCountry: table, limit, country ("Null" when empty).
net::Form CountryListForm(std::string_view country);

// The post succeeded only on exactly "Done": a trailing line feed or anything else is a failure.
bool IsPostDone(std::string_view body);

// A score as the list sends it: one or more decimal digits, nothing else (no sign, no space), and
// at most 2147483647. Anything else is not a score.
std::optional<int> ParseScore(std::string_view text);

struct RankingEntry {
    // The line's index in the answer, counting the empty lines that were skipped; the row shows
    // line + 1. An entry's own position in `entries` is where its picture is kept, so a skipped
    // line never leaves a hole in the row pictures.
    std::size_t line = 0;
    std::string name;
    std::string avatar;     // "Null" when the player has none
    std::string scoreText;  // as received, for display
    int score = 0;
};

struct RankingList {
    std::vector<RankingEntry> entries;
    // False when a line with fewer than three fields or a score that is not a score ended the
    // list early; the entries before that line stay.
    bool complete = true;
};

// "null" or an empty body is no list. Otherwise lines split at line feeds, empty ones skipped,
// fields at ";", fields past the third ignored.
RankingList ParseRankingList(std::string_view body);

}  // namespace online
