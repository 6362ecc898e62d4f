// The mission and the challenge word of the day: one entry of a catalogue per UTC calendar
// day, in turn. The answer starts with the day (YYYYMMDD) and the entry's number, so the
// string changes every day and a mission completed yesterday is offered again.
//   missions:   "20261225;M1;kind;count;rewardKind;amount"
//   challenges: "20261225;C1;WORD;rewardKind;low,high"
// An operator file replaces the shipped catalogue: one entry a line without the first two
// fields ("1;20;1;3", "DASH;0;500,1000"), '#' starts a comment. Mission kinds are the game's
// collectibles 0 to 4 and words are capitals A to Z: the game has a model for those only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scored {

class DailyCatalogue {
public:
    enum class Kind { missions, challenges };

    static DailyCatalogue Shipped(Kind kind);
    // Throws std::runtime_error naming the file and line of the first bad entry.
    static DailyCatalogue FromFile(Kind kind, const std::string& path);
    static DailyCatalogue FromText(Kind kind, std::string_view text, const std::string& source);

    std::string ForDay(std::int64_t unixSeconds) const;
    std::size_t Size() const { return entries_.size(); }

private:
    Kind kind_ = Kind::missions;
    std::vector<std::string> entries_;
};

}  // namespace scored
