// A ranking answer turned into rows of a list panel, the same on the leaderboard page and on
// the two-player board: a copy of the list template whose "Content" child holds one "Item" row
// per player, with the children "Index", "Avatar", "Name" and "Score".
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/SceneTypes.h"
#include "online/RankingList.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace online {

struct RankingBoardPlace {
    engine::Ref<engine::GameObject> listTemp;  // the template with "Content/Item"
    engine::Ref<engine::GameObject> parent;    // the board the panel goes under
    engine::Vec3 point;                        // the panel's local position in the board
};

// A row picture to fetch: the list's address, where it is kept and the image that shows it.
struct RowPicture {
    std::string url;
    std::size_t index = 0;
    engine::Ref<ui::Image> avatar;
};

struct RankingRowsStyle {
    engine::Color colorOwnRow{0.85f, 0.42f, 0.0f, 1};  // the player's own row
    std::string noName;                                // shown for a player without a name
    // The player's own row, or none when it returns false.
    std::function<bool(const RankingEntry&)> isOwn;
};

// Replaces `panelTop` by a new panel of `list`'s rows under the board, and `avatars` by one
// empty entry per row; returns the pictures to fetch. Rows are numbered by their line in the
// answer (an empty line between two lines still counts), odd lines take Modules::colorListLine,
// and each row's picture is kept at the row's own position, never past the list's end. Nothing
// is built, and nothing is returned, for a template without "Content/Item".
std::vector<RowPicture> BuildRankingPanel(const RankingList& list, const RankingBoardPlace& place,
                                          engine::Ref<engine::GameObject>& panelTop,
                                          std::vector<ui::SpritePtr>& avatars, const RankingRowsStyle& style);

}  // namespace online
