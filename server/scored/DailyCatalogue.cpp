/*
 * Turns catalogue text into a checked list of daily entries and picks one of them by the UTC day.
 * Built-in text and operator files both go through FromText, which strips comments and blanks,
 * checks each remaining line for its kind and throws at the first bad one. ForDay then needs no
 * checks: it reduces the day number to an index and puts the day and index before the stored text.
 * Nothing changes after loading, so the same second gives the same answer.
 */
#include "scored/DailyCatalogue.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "scored/Form.h"

namespace scored {

namespace {

// Reward kinds the game pays: coins, keys, hoverboards, head starts, score boosters.
constexpr std::int64_t kRewardKinds = 5;
// Collectible kinds the game lays on the track: star, gem, heart, cup, crown.
constexpr std::int64_t kMissionKinds = 5;

// Returns one part more than there are separators, empty ones included: "a;;b" gives three and ""
// gives one empty part. The field counts checked below rely on this, since a trailing ';' shows up
// as an extra field. The parts are views into the caller's text.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = s.find(sep);
        parts.push_back(s.substr(0, at));
        if (at == std::string_view::npos) return parts;
        s.remove_prefix(at + 1);
    }
}

// ParseDecimal would take a sign, so it is refused here first: entries are served as written, and
// "+5" would reach the reader with its plus.
bool Count(std::string_view text, std::int64_t min, std::int64_t max) {
    if (text.empty() || text.front() == '+' || text.front() == '-') return false;
    const auto v = ParseDecimal(text);
    return v && *v >= min && *v <= max;
}

// Empty when the entry is good, else what is wrong with it.
std::string CheckMission(std::string_view entry) {
    const auto f = Split(entry, ';');
    if (f.size() != 4) return "want kind;count;rewardKind;amount";
    if (!Count(f[0], 0, kMissionKinds - 1)) return "the mission kind is not a number from 0 to 4";
    if (!Count(f[1], 1, 100000)) return "the count is not a number from 1 to 100000";
    if (!Count(f[2], 0, kRewardKinds - 1)) return "the reward kind is not a number from 0 to 4";
    if (!Count(f[3], 1, 1000000)) return "the reward amount is not a number from 1 to 1000000";
    return {};
}

std::string CheckChallenge(std::string_view entry) {
    const auto f = Split(entry, ';');
    if (f.size() != 3) return "want WORD;rewardKind;low,high";
    if (f[0].empty() || f[0].size() > 16) return "the word must have 1 to 16 letters";
    for (char c : f[0])
        if (c < 'A' || c > 'Z') return "the word may hold only the letters A to Z";
    if (!Count(f[1], 0, kRewardKinds - 1)) return "the reward kind is not a number from 0 to 4";
    const auto range = Split(f[2], ',');
    // The order matters: the two values are dereferenced only after Count has shown that both
    // parse. Equal ends are refused too, so "500,500" fails.
    if (range.size() != 2 || !Count(range[0], 0, 1000000) || !Count(range[1], 0, 1000000) ||
        *ParseDecimal(range[0]) >= *ParseDecimal(range[1]))
        return "the reward range must be low,high with low below high";
    return {};
}

}  // namespace

// A fortnight of each: every collectible kind (star, gem, heart, cup, crown) for every reward
// kind, counts a run of a few minutes reaches (the track lays a collectible every fourth or
// fifth segment), and words of three to six letters.
DailyCatalogue DailyCatalogue::Shipped(Kind kind) {
    if (kind == Kind::missions)
        return FromText(kind,
                        "0;8;0;500\n1;6;1;2\n2;10;2;2\n3;5;3;1\n4;8;4;1\n"
                        "1;12;0;1000\n2;8;1;3\n3;10;2;3\n4;6;3;1\n0;12;4;2\n"
                        "2;15;0;1500\n3;12;1;3\n4;10;2;2\n0;10;3;2\n",
                        "shipped missions");
    return FromText(kind,
                    "DASH;0;500,1000\nRUN;1;1,3\nLANE;2;1,3\nJUMP;0;300,600\nBOARD;3;1,3\n"
                    "COINS;4;1,3\nMAGNET;0;800,1500\nROLL;1;2,4\nSPRINT;2;2,4\nKEY;1;1,2\n"
                    "TRAIN;0;600,1200\nSKY;3;1,2\nSTAR;4;1,2\nQUAY;2;1,3\n",
                    "shipped challenges");
}

// Opened as binary so the bytes arrive unchanged; FromText deals with CR LF endings itself. The
// path doubles as the source name in error messages.
DailyCatalogue DailyCatalogue::FromFile(Kind kind, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    return FromText(kind, text.str(), path);
}

DailyCatalogue DailyCatalogue::FromText(Kind kind, std::string_view text, const std::string& source) {
    DailyCatalogue c;
    c.kind_ = kind;
    int lineNo = 0;
    for (std::string_view line : Split(text, '\n')) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the line in the file.
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        // Trimmed after the comment is cut, which also removes the gap before it: "1;20;1;3  #
        // gems" becomes "1;20;1;3". Spaces inside an entry stay, and "1; 20;1;3" is refused.
        line = TrimField(line);
        if (line.empty()) continue;
        const std::string why = kind == Kind::missions ? CheckMission(line) : CheckChallenge(line);
        if (!why.empty())
            throw std::runtime_error(source + ":" + std::to_string(lineNo) + ": " + why + " (got \"" +
                                     std::string(line) + "\")");
        c.entries_.emplace_back(line);
    }
    // ForDay divides by the number of entries, so an empty catalogue must not get out of here.
    if (c.entries_.empty()) throw std::runtime_error(source + ": no entries");
    return c;
}

std::string DailyCatalogue::ForDay(std::int64_t unixSeconds) const {
    std::int64_t day = unixSeconds / 86400;
    // Division rounds towards zero, which would put the second before the epoch in day 0. Stepping
    // down gives -1, the day it belongs to.
    if (unixSeconds < 0 && unixSeconds % 86400 != 0) --day;
    const std::int64_t count = std::int64_t(entries_.size());
    // The remainder of a negative day is negative, so count is added and reduced again: with 14
    // entries day -1 gives 13 and day 20000 gives 8. Adding or removing entries shifts which one a
    // given day gets.
    const std::int64_t index = ((day % count) + count) % count;
    const std::time_t t = std::time_t(day * 86400);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char head[96];
    std::snprintf(head, sizeof head, "%04d%02d%02d;%c%lld;", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  kind_ == Kind::missions ? 'M' : 'C', static_cast<long long>(index));
    return head + entries_[std::size_t(index)];
}

}  // namespace scored
