#include "content/LanguageShowcase.h"

#include <string>

#include "content/GameResources.h"
#include "content/Pictures.h"
#include "content/UiBuild.h"
#include "localization/AllLanguages.h"
#include "platform/engine/World.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

// Near-black cards with white text: a label's colour multiplies its mark-up colours, so only
// white text shows the tables' green, orange and lime as they are, and the dark green of the
// mark-up needs the darkest card to read.
const Color kPage = Color::FromRgba8(34, 46, 88);
const Color kRowEven = Color::FromRgba8(12, 16, 32);
const Color kRowOdd = Color::FromRgba8(18, 23, 42);
const Color kNameColour = Color::White();
const Color kSampleColour = Color::White();

// Canvas units. Eleven rows and the title fill the 800 units from top to bottom.
constexpr float kTitleTop = 8, kTitleHeight = 50;
constexpr float kRowsTop = kTitleTop + kTitleHeight + 6;
constexpr float kRowWidth = 464, kRowHeight = 62, kRowGap = 4;
constexpr float kFlagWidth = 45, kFlagHeight = 30;
constexpr float kNameLeft = 64, kNameWidth = 118;
constexpr float kSampleLeft = kNameLeft + kNameWidth + 4, kSampleWidth = kRowWidth - kSampleLeft - 8;
constexpr int kArabic = 6;

void Title(GameObject* canvas) {
    GameObject* title =
        UiObject("Title", canvas, {440, kTitleHeight}, {0, -(kTitleTop + kTitleHeight / 2)}, {0.5f, 1});
    ui::Label* label = AddLabel(title, AllLanguages::gameName, 36);
    label->font = GameResources::Get().FontsB()[0];
    label->bold = true;
    auto* gradient = title->AddComponent<ui::Gradient>();
    gradient->colorTop = Color::FromRgba8(255, 236, 120);
    gradient->colorBottom = Color::FromRgba8(255, 140, 30);
}

// A child of a row, placed from the row's left edge and centred on its height.
GameObject* InRow(std::string_view name, GameObject* row, float left, Vec2 size) {
    return UiObject(name, row, size, {left + size.x / 2, 0}, {0, 0.5f});
}

void LanguageRow(GameObject* rows, int lang) {
    GameResources& resources = GameResources::Get();
    const auto index = static_cast<std::size_t>(lang);
    const float y = kRowsTop + float(lang) * (kRowHeight + kRowGap) + kRowHeight / 2;
    GameObject* row = UiObject("Lang" + AllLanguages::listLangShort[index], rows, {kRowWidth, kRowHeight},
                               {0, -y}, {0.5f, 1});
    AddImage(row, RoundedPanel(), lang % 2 ? kRowOdd : kRowEven);

    GameObject* avatar = InRow("Avatar", row, 10, {kFlagWidth, kFlagHeight});
    AddImage(avatar, resources.flags()[index])->preserveAspect = true;

    GameObject* name = InRow("Name", row, kNameLeft, {kNameWidth, kRowHeight - 6});
    ui::Label* nameLabel =
        AddLabel(name, AllLanguages::listLanguage[index], 20, kNameColour, ui::TextAnchor::middleLeft);
    nameLabel->font = resources.FontsA()[index];

    // Arabic reads from the right, so its sentence hangs from the right edge.
    GameObject* sample = InRow("Sample", row, kSampleLeft, {kSampleWidth, kRowHeight - 4});
    ui::Label* sampleLabel =
        AddLabel(sample, AllLanguages::menuNoteHoverboard[lang], 14, kSampleColour,
                 lang == kArabic ? ui::TextAnchor::middleRight : ui::TextAnchor::middleLeft);
    sampleLabel->font = resources.FontsA()[index];
}

}  // namespace

void BuildLanguageShowcase() {
    GameObject* canvas = UiCanvas(kLanguageShowcaseScene);
    AddImage(UiFill("Background", canvas), nullptr, kPage);
    Title(canvas);
    GameObject* rows = UiFill("Rows", canvas);
    for (int lang = 0; lang < AllLanguages::languageCount; ++lang)
        LanguageRow(rows, lang);
}

void RegisterLanguageShowcase() {
    engine::World::RegisterScene(kLanguageShowcaseScene, BuildLanguageShowcase);
}

}  // namespace content
