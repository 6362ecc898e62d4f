/*
 * Builds the settings dialog and the dialogs it opens, all hidden, and wires every control to the
 * behaviour that answers it. BuildSettingsDialogs lays rows down a card with a running height,
 * storing the labels in MessageSetting's fields as they are made; most labels start empty and are
 * found through those fields. Clicks travel through Call, which holds a Ref to the behaviour. The
 * language list, the accessibility page and the curved-world object are built along the way and
 * linked back to MessageSetting, and the three dialog roots are returned to the caller.
 */
#include "content/SettingsContent.h"

#include <string>

#include "content/ControlsContent.h"
#include "content/GameResources.h"
#include "content/Pictures.h"
#include "content/ProgressContent.h"
#include "content/UiBuild.h"
#include "content/WorldLookContent.h"
#include "localization/AllLanguages.h"
#include "localization/ButtonLanguage.h"
#include "localization/MessageListLanguage.h"
#include "pages/DeactiveMessageBox.h"
#include "platform/render/SceneComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogAnimations.h"
#include "platform/ui/LayoutGroup.h"
#include "settings/LargeTextSetting.h"
#include "settings/MessageSetting.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vec2;

namespace {

const Color kPanel = Color::FromRgba8(24, 34, 70, 245);
const Color kBand = Color::FromRgba8(30, 105, 200);
const Color kValue = Color::FromRgba8(28, 122, 56);
const Color kGrey = Color::FromRgba8(80, 88, 116);
const Color kRed = Color::FromRgba8(190, 40, 40);
const Color kInk = Color::White();

// Makes a label with no wording: `name` is the object's name, not what it shows. `at` places the
// centre of the box relative to `anchor`, with y pointing up, so rows hung from the top have
// negative y.
ui::Label* Text(GameObject* parent, std::string_view name, Vec2 box, Vec2 at, int size, Vec2 anchor,
                ui::TextAnchor align = ui::TextAnchor::middleCenter) {
    ui::Label* label = AddLabel(UiObject(name, parent, box, at, anchor), "", size, kInk, align);
    label->font = GameResources::Get().LanguageFont();
    return label;
}

// Pass null for `caption` to get a button without a label; otherwise the new label comes back
// through it, empty, for the caller to fill or store.
GameObject* Button(GameObject* parent, std::string_view name, Vec2 size, Vec2 at, Vec2 anchor, Color color,
                   std::function<void()> onClick, ui::Label** caption, int fontSize = 22) {
    GameObject* go = UiObject(name, parent, size, at, anchor);
    ui::Image* back = AddImage(go, RoundedPanel(), color);
    auto* button = go->AddComponent<ui::Button>();
    button->targetGraphic = back;
    button->onClick = std::move(onClick);
    if (caption) {
        *caption = AddLabel(UiFill("Text", go, 4), "", fontSize, kInk);
        (*caption)->bold = true;
        (*caption)->font = GameResources::Get().LanguageFont();
    }
    return go;
}

// Binds a method without arguments to a click. It keeps a Ref instead of the bare pointer, so a
// click that arrives after the behaviour is gone is dropped.
template <class T>
std::function<void()> Call(T* behaviour, void (T::*method)()) {
    return [ref = Ref<T>(behaviour), method] {
        if (T* b = ref.get()) (b->*method)();
    };
}

// Makes a dark sheet over the whole canvas with the card centred on it. The sheet is the dialog's
// root, and so the object to show or hide; `panelOut` receives the card, where the contents
// belong. `closeEvent` is the name handed to the animator for the end of closing, and differs
// between the two dialogs built here.
GameObject* Dialog(GameObject* canvas, std::string_view name, Vec2 size, std::string_view closeEvent,
                   GameObject** panelOut) {
    GameObject* box = UiFill(name, canvas);
    AddImage(box, nullptr, Color::FromRgba8(0, 0, 0, 150));
    GameObject* panel = UiObject("Panel", box, size, {0, 0});
    AddImage(panel, RoundedPanel(), kPanel);
    // Opened over the paused run too, where game time stands still.
    ui::AddDialogAnimator(*box, {0.25f, 0.2f, 0.7f, "", std::string(closeEvent), true});
    box->SetActive(false);
    *panelOut = panel;
    return box;
}

GameObject* BuildLanguageList(GameObject* canvas) {
    GameObject* panel = nullptr;
    GameObject* box = Dialog(canvas, "ListLanguageBox", {440, 620}, "HideListLanguage", &panel);
    auto* list = box->AddComponent<MessageListLanguage>();
    GameObject* band = UiObject("Band", panel, {440, 64}, {0, -32}, {0.5f, 1});
    AddImage(band, RoundedPanel(), kBand);
    list->textTitle = Text(band, "Title", {400, 56}, {0, 0}, 28, {0.5f, 0.5f});
    list->textTitle->bold = true;

    GameObject* content = UiObject("Content", panel, {420, 450}, {0, -80}, {0.5f, 1});
    // With the pivot on the top edge, -80 is where the list begins, 16 below the band that ends at
    // 64, and not where its middle lies.
    content->GetComponent<ui::RectTransform>()->pivot = {0.5f, 1};
    auto* grid = content->AddComponent<ui::LayoutGroup>();
    grid->kind = ui::LayoutKind::grid;
    // Two columns of 204 and a gap of 6 make 414, inside the width of 420. Six rows take 6 * 70 +
    // 5 * 6 = 450, the full height, so twelve languages fit; a larger cell or gap lowers that
    // number.
    grid->cellSize = {204, 70};
    grid->columns = 2;
    grid->spacing = 6;
    list->listContent = content;
    GameObject* row = UiObject("Item", content, {204, 70});
    ui::Image* back = AddImage(row, RoundedPanel(), Color::FromRgba8(34, 46, 86));
    row->AddComponent<ui::Button>()->targetGraphic = back;
    row->AddComponent<ButtonLanguage>();
    // The picture spans 9 to 63 from the row's left edge and the name 67 to 201, which keeps both
    // inside 204. The picture ignores taps so that they reach the row's button.
    AddImage(UiObject("Avatar", row, {54, 36}, {36, 0}, {0, 0.5f}), nullptr)->raycastTarget = false;
    Text(row, "Name", {134, 56}, {134, 0}, 22, {0, 0.5f}, ui::TextAnchor::middleLeft);

    ui::Label* close = nullptr;
    Button(panel, "CloseListLanguage", {200, 56}, {0, 44}, {0.5f, 0}, kRed,
           Call(list, &MessageListLanguage::CloseListLanguage), &close, 26);
    close->text = "OK";
    return box;
}

}  // namespace

SettingsDialogs BuildSettingsDialogs(GameObject* canvas, GameObject& mainCamera) {
    SettingsDialogs out;
    GameObject* panel = nullptr;
    GameObject* box = Dialog(canvas, "MesSetting", {450, 740}, "DeactiveBox", &panel);
    box->AddComponent<DeactiveMessageBox>();
    auto* setting = box->AddComponent<MessageSetting>();
    setting->linkPrivacyPolicy = kPrivacyPolicyAddress;

    GameObject* band = UiObject("Band", panel, {450, 70}, {0, -35}, {0.5f, 1});
    AddImage(band, RoundedPanel(), kBand);
    setting->textTitle = Text(band, "Title", {400, 60}, {0, 0}, 30, {0.5f, 0.5f});
    setting->textTitle->bold = true;

    // One row a setting: its caption on the left, its value on a button on the right; nine
    // rows, the recovery code and the buttons fit the card, which stays clear of the banner above
    // it.
    constexpr float kRowStep = 54;
    // Running centre height of the next row. Rows step down by 54: -112, -166, -220 and so on to
    // -436 for larger text, -490 for the slider and -544 for accessibility. The buttons are 52
    // high, so only 2 separates them.
    float y = -112;
    // Adds a row at `y` and moves `y` on, so the order of the calls is the order on screen.
    // `caption` only names the label's object. The label and value go straight into the
    // MessageSetting fields passed by reference; a null `valueOut` gives a row without a button.
    const auto row = [&](std::string_view caption, std::string_view buttonName,
                         void (MessageSetting::*click)(), Ref<ui::Label>& captionOut,
                         Ref<ui::Label>* valueOut) {
        captionOut = Text(panel, caption, {214, 62}, {124, y}, 18, {0, 1}, ui::TextAnchor::middleLeft);
        if (valueOut) {
            ui::Label* value = nullptr;
            Button(panel, buttonName, {188, 52}, {-110, y}, {1, 1}, kValue, Call(setting, click), &value, 20);
            *valueOut = value;
        }
        y -= kRowStep;
    };
    row("TextLanguage", "ButtonLanguageClick", &MessageSetting::ButtonLanguageClick, setting->textLanguage,
        &setting->valueLanguage);
    {
        // The flag's height repeats the first row's starting value, so the two must change
        // together. Measured from the card's right edge the button runs from -204 to -16 and the
        // flag from -202 to -166, which is why the name starts 42 into the button.
        ui::Image* flag = AddImage(UiObject("IconFlag", panel, {36, 24}, {-184, -112}, {1, 1}), nullptr);
        flag->raycastTarget = false;
        setting->iconFlag = flag;
        // The language's name keeps clear of the flag, however large it is drawn.
        if (ui::RectTransform* name = ui::GetRect(setting->valueLanguage->gameObject()))
            name->Stretch(42, 4, 4, 4);
    }
    row("TextBGMusic", "ButtonVolumeBGClick", &MessageSetting::ButtonVolumeBGClick, setting->textBGMusic,
        &setting->valueVolumeBG);
    row("TextAGMusic", "ButtonVolumeATClick", &MessageSetting::ButtonVolumeATClick, setting->textAGMusic,
        &setting->valueVolumeAT);
    row("TextLevelEffect", "ButtonReducedEffects", &MessageSetting::ButtonReducedEffects,
        setting->textLevelEffect, &setting->valueReducedEffect);
    row("TextCompetitor", "ButtonCountryEnemy", &MessageSetting::ButtonCountryEnemy, setting->textCompetitor,
        &setting->valueCountryEnemy);
    row("TextCurvedWorld", "ButtonCurvedWorld", &MessageSetting::ButtonCurvedWorld, setting->textCurvedWorld,
        &setting->valueCurvedWorld);
    {
        // Larger text: a row of its own behaviour, on the dialog's object.
        auto* largeText = box->AddComponent<LargeTextSetting>();
        // Laid out by hand with the row's measurements, because `row` accepts only MessageSetting
        // methods and this click belongs to LargeTextSetting.
        largeText->textLargeText =
            Text(panel, "TextLargeText", {214, 62}, {124, y}, 18, {0, 1}, ui::TextAnchor::middleLeft);
        ui::Label* value = nullptr;
        Button(panel, "ButtonLargeText", {188, 52}, {-110, y}, {1, 1}, kValue,
               Call(largeText, &LargeTextSetting::ButtonLargeText), &value, 20);
        largeText->valueLargeText = value;
        y -= kRowStep;
    }

    setting->textSensitivity =
        Text(panel, "TextSensitivity", {214, 56}, {124, y}, 20, {0, 1}, ui::TextAnchor::middleLeft);
    GameObject* sliderObject = UiObject("SliderSensitivity", panel, {188, 36}, {-110, y}, {1, 1});
    AddImage(sliderObject, RoundedPanel(), Color::FromRgba8(12, 16, 34));
    ui::Image* fill = AddImage(UiFill("Fill", sliderObject, 4), nullptr, kValue);
    // Filled images show only a part of themselves, which lets the slider draw its value with this
    // one. Fill and handle ignore taps, leaving the drag to the slider's own object.
    fill->type = ui::ImageType::filled;
    fill->raycastTarget = false;
    GameObject* handle = UiObject("Handle", sliderObject, {26, 44}, {0, 0}, {0, 0.5f});
    AddImage(handle, RoundedPanel(), Color::White())->raycastTarget = false;
    auto* slider = sliderObject->AddComponent<ui::Slider>();
    slider->fill = fill;
    slider->handle = handle;
    // The new value is not passed on: SliderSensitivity takes no argument.
    slider->onValueChanged = [ref = Ref<MessageSetting>(setting)](float) {
        if (MessageSetting* s = ref.get()) s->SliderSensitivity();
    };
    setting->sliderSensitivity = slider;

    // Accessibility: one row that opens its own page; the run's sound cues, above the in-run
    // display and the run's dialogs, shown only while a run is played.
    {
        y -= kRowStep;  // past the slider
        row("TextAccessibility", "ButtonControlsClick", &MessageSetting::ButtonControlsClick,
            setting->textAccessibility, &setting->valueAccessibility);
        BuildSoundCueDisplay(canvas);
        setting->mesControls = BuildControlsDialog(canvas);
        out.mesControls = setting->mesControls.get();
    }
    BuildRecoveryCodeLine(box, panel, 150);

    // One variable serves three buttons in turn, so each label must be stored in its field before
    // the next call overwrites it. The last one is not stored; its "OK" is the same in every
    // language.
    ui::Label* caption = nullptr;
    Button(panel, "ButtonPrivacyPolicy", {200, 56}, {-108, 104}, {0.5f, 0}, kGrey,
           Call(setting, &MessageSetting::ButtonPrivacyPolicy), &caption, 18);
    setting->textButtonPrivacyPolicy = caption;
    Button(panel, "ButtonQuitGame", {200, 56}, {108, 104}, {0.5f, 0}, kGrey,
           Call(setting, &MessageSetting::ButtonQuitGame), &caption, 18);
    setting->textButtonQuitGame = caption;
    Button(panel, "ButtonCloseMessage", {200, 56}, {0, 44}, {0.5f, 0}, kRed,
           Call(setting, &MessageSetting::ButtonCloseMessage), &caption, 26);
    caption->text = "OK";

    // Made after the settings dialog on the same canvas, so that it lies above the dialog that
    // opens it.
    out.listLanguageBox = BuildLanguageList(canvas);
    setting->listLanguages = out.listLanguageBox;

    // Shown exactly while the world is curved; it bends the main camera's view.
    setting->curvedWorld = BuildCurvedWorld(mainCamera);
    BuildProgressKeeper(mainCamera);
    out.mesSetting = box;
    return out;
}

}  // namespace content
