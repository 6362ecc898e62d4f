/*
 * Turns a parsed ranking list into a panel of rows and leaves the picture downloads to the caller.
 * The template is checked first, then the old panel goes, a copy takes its place, and one pass
 * over the entries fills the rows. That same pass grows `avatars` and the returned requests in
 * step, so a request's index always names an existing slot. The finished panel joins the board
 * last.
 */
#include "online/RankingBoard.h"

#include "core/Modules.h"
#include "platform/engine/World.h"
#include "platform/ui/Graphic.h"

namespace online {
namespace {

// A missing child, or a child without a label, is passed over quietly, so a template may leave out
// parts of a row.
void SetLabel(engine::GameObject* row, std::string_view child, const std::string& text) {
    engine::GameObject* go = row->FindChild(child);
    if (ui::Label* label = go ? go->GetComponent<ui::Label>() : nullptr) label->text = text;
}

void TintLabel(engine::GameObject* row, std::string_view child, engine::Color color) {
    engine::GameObject* go = row->FindChild(child);
    if (ui::Label* label = go ? go->GetComponent<ui::Label>() : nullptr) label->color = color;
}

}  // namespace

std::vector<RowPicture> BuildRankingPanel(const RankingList& list, const RankingBoardPlace& place,
                                          engine::Ref<engine::GameObject>& panelTop,
                                          std::vector<ui::SpritePtr>& avatars,
                                          const RankingRowsStyle& style) {
    std::vector<RowPicture> pictures;
    const engine::GameObject* listTemp = place.listTemp.get();
    const engine::GameObject* content = listTemp ? listTemp->FindChild("Content") : nullptr;
    // This test comes before anything is changed, so an unusable template leaves the previous
    // panel and its avatars as they were.
    if (!content || !content->FindChild("Item")) return pictures;

    avatars.clear();
    if (engine::GameObject* old = panelTop.get()) engine::Destroy(old);
    engine::GameObject* panel = engine::Instantiate(*listTemp, engine::Vec3{}, engine::Quat{});
    panelTop = panel;
    engine::GameObject* rows = panel->FindChild("Content");
    engine::GameObject* item = rows->FindChild("Item");

    for (std::size_t k = 0; k < list.entries.size(); ++k) {
        const RankingEntry& entry = list.entries[k];
        // The panel's own "Item" serves as row 0 and later rows are cloned from it, so three
        // entries need two clones.
        engine::GameObject* row = item;
        if (k > 0) {
            row = engine::Instantiate(*item, rows);
            row->transform().SetLocalPosition({});
        }
        if ((entry.line & 1) != 0)
            if (ui::Image* background = row->GetComponent<ui::Image>())
                background->color = Modules::colorListLine;
        // The text "Null" counts as no name. When `style.noName` is empty too, the row shows the
        // name as received, even "Null".
        const bool unnamed = entry.name.empty() || entry.name == "Null";
        SetLabel(row, "Name", unnamed && !style.noName.empty() ? style.noName : entry.name);
        SetLabel(row, "Score", entry.scoreText);
        SetLabel(row, "Index", std::to_string(entry.line + 1));
        if (style.isOwn && style.isOwn(entry)) {
            for (std::string_view child : {"Name", "Score", "Index"})
                TintLabel(row, child, style.colorOwnRow);
            if (engine::GameObject* mark = row->FindChild("OwnRow")) mark->SetActive(true);
        }
        avatars.emplace_back();
        engine::GameObject* avatar = row->FindChild("Avatar");
        // A row without an avatar image still gets its request, with a null image.
        pictures.push_back({entry.avatar, k, avatar ? avatar->GetComponent<ui::Image>() : nullptr});
    }
    // A list with no player keeps no row.
    if (list.entries.empty()) item->SetActive(false);

    panel->transform().SetLocalPosition(place.point);
    panel->SetParent(place.parent.get(), false);
    return pictures;
}

}  // namespace online
