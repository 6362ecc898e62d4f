/*
 * Paints the flags, icons and plain shapes with Painter and returns them as sprites. Flag and Icon
 * each set up a canvas of fixed size, run a paint function on it and name the result. Within a
 * picture the order of calls is the layering, since each shape is blended over the ones before.
 * The flag and icon makers paint afresh on each call, while RoundedPanel and Disc keep one sprite
 * and share it.
 */
#include "content/Pictures.h"

#include <cmath>

#include "content/Painter.h"

namespace content {

using engine::Color;
using engine::Vec2;

namespace {
// The emblems, stars and bars below are placed in pixels of this 60 x 40 canvas, so a new size
// means placing them again.
constexpr int kFlagW = 60, kFlagH = 40;
const Color kWhite{1, 1, 1, 1};
const Color kRed = Color::FromRgba8(206, 17, 38);
const Color kBlue = Color::FromRgba8(0, 57, 166);
const Color kYellow = Color::FromRgba8(255, 205, 0);
const Color kGreen = Color::FromRgba8(0, 122, 61);
const Color kBlack = Color::FromRgba8(20, 20, 20);

// Lays bands side by side, from the top or from the left, each share being a fraction of the flag.
// The shares should add up to 1, or part of the ground stays bare or bands fall outside.
void Stripes(Painter& p, bool horizontal, std::initializer_list<std::pair<float, Color>> bands) {
    float at = 0;
    // Each band runs half a pixel into the next, so less of the ground shows through where a
    // boundary splits a pixel. With thirds of 40, the first ends at 13.83 and the second starts at
    // 13.33, painting over the overlap. The last band's excess is cut at the canvas edge.
    for (auto [share, colour] : bands) {
        if (horizontal)
            p.FillRect(0, at * kFlagH, kFlagW, share * kFlagH + 0.5f, colour);
        else
            p.FillRect(at * kFlagW, 0, share * kFlagW + 0.5f, kFlagH, colour);
        at += share;
    }
}

ui::SpritePtr UnionFlag() {
    Painter p(kFlagW, kFlagH, Color::FromRgba8(1, 33, 105));
    // Both white diagonals come before the red ones; otherwise the second white stroke would cut
    // through the first red one. Widths 8 and 3 leave a white margin of 2.5 on each side.
    p.FillLine({0, 0}, {kFlagW, kFlagH}, 8, kWhite);
    p.FillLine({kFlagW, 0}, {0, kFlagH}, 8, kWhite);
    p.FillLine({0, 0}, {kFlagW, kFlagH}, 3, kRed);
    p.FillLine({kFlagW, 0}, {0, kFlagH}, 3, kRed);
    // The upright cross goes on last and hides the place where the diagonals meet. Its 12 and 7
    // pixel bars leave the same 2.5 margin.
    p.FillRect(kFlagW / 2.0f - 6, 0, 12, kFlagH, kWhite);
    p.FillRect(0, kFlagH / 2.0f - 6, kFlagW, 12, kWhite);
    p.FillRect(kFlagW / 2.0f - 3.5f, 0, 7, kFlagH, kRed);
    p.FillRect(0, kFlagH / 2.0f - 3.5f, kFlagW, 7, kRed);
    return p.ToSprite("FlagEN");
}

// paint is a plain function pointer, so a lambda passed here can't capture anything. Whatever it
// leaves unpainted stays white.
ui::SpritePtr Flag(const char* name, void (*paint)(Painter&)) {
    Painter p(kFlagW, kFlagH, kWhite);
    paint(p);
    return p.ToSprite(name);
}
}  // namespace

// A flag's position in the result is its language index, so inserting one in the middle shifts all
// that follow.
std::vector<ui::SpritePtr> MakeLanguageFlags() {
    std::vector<ui::SpritePtr> flags;
    flags.push_back(UnionFlag());
    flags.push_back(Flag("FlagRU", [](Painter& p) {
        Stripes(p, true,
                {{1 / 3.f, kWhite},
                 {1 / 3.f, Color::FromRgba8(0, 57, 166)},
                 {1 / 3.f, Color::FromRgba8(213, 43, 30)}});
    }));
    flags.push_back(Flag("FlagFR", [](Painter& p) {
        // false stands the bands upright, running from left to right.
        Stripes(p, false,
                {{1 / 3.f, Color::FromRgba8(0, 85, 164)},
                 {1 / 3.f, kWhite},
                 {1 / 3.f, Color::FromRgba8(239, 65, 53)}});
    }));
    flags.push_back(Flag("FlagDE", [](Painter& p) {
        Stripes(p, true,
                {{1 / 3.f, kBlack},
                 {1 / 3.f, Color::FromRgba8(221, 0, 0)},
                 {1 / 3.f, Color::FromRgba8(255, 206, 0)}});
    }));
    flags.push_back(Flag("FlagES", [](Painter& p) {
        Stripes(p, true,
                {{0.25f, Color::FromRgba8(170, 21, 27)},
                 {0.5f, Color::FromRgba8(241, 191, 0)},
                 {0.25f, Color::FromRgba8(170, 21, 27)}});
        // The middle band covers y 10 to 30, so this emblem at y 14 to 26 lies wholly inside it.
        p.FillRoundedRect(12, 14, 8, 12, 2, Color::FromRgba8(170, 21, 27));
    }));
    flags.push_back(Flag("FlagPT", [](Painter& p) {
        Stripes(p, false, {{0.4f, Color::FromRgba8(0, 102, 0)}, {0.6f, Color::FromRgba8(255, 0, 0)}});
        // The first band is 0.4 of 60 = 24 pixels wide, which puts the ring's centre right on the
        // seam between the two colours.
        p.FillRing(24, 20, 9, 6, kYellow);
        p.FillRoundedRect(20, 14, 8, 11, 3, kWhite);
        // Inset by 1.5 pixels from the left, right and top of the white shape, which leaves a
        // white rim.
        p.FillRoundedRect(21.5f, 15.5f, 5, 8, 2, Color::FromRgba8(0, 57, 166));
    }));
    flags.push_back(Flag("FlagSA", [](Painter& p) {
        p.FillRect(0, 0, kFlagW, kFlagH, Color::FromRgba8(0, 108, 53));
        // The inscription as two flowing strokes, and the sword beneath it.
        p.FillRoundedRect(14, 11, 32, 4, 2, kWhite);
        p.FillRoundedRect(18, 17, 24, 3, 1.5f, kWhite);
        // The short bar painted next crosses this stroke near its right end, at x 42 to 44.
        p.FillLine({14, 28}, {44, 28}, 2, kWhite);
        p.FillRect(42, 25, 2, 6, kWhite);
    }));
    flags.push_back(
        Flag("FlagJP", [](Painter& p) { p.FillCircle(30, 20, 12, Color::FromRgba8(188, 0, 45)); }));
    flags.push_back(Flag("FlagKR", [](Painter& p) {
        p.FillCircle(30, 20, 10, Color::FromRgba8(0, 71, 160));
        p.FillPolygon({{20, 20}, {40, 20}, {40, 8}, {20, 8}}, kWhite);
        p.FillCircle(30, 20, 10, kWhite);
        // Red above, blue below, each with a half-disc swirl.
        Painter* q = &p;
        // The two polygons share the line y = 20 and roughly follow a circle of radius 10 around
        // (30, 20).
        q->FillPolygon({{20, 20}, {40, 20}, {39, 14}, {35, 11}, {30, 10}, {25, 11}, {21, 14}},
                       Color::FromRgba8(205, 46, 58));
        q->FillPolygon({{20, 20}, {40, 20}, {39, 26}, {35, 29}, {30, 30}, {25, 29}, {21, 26}},
                       Color::FromRgba8(0, 71, 160));
        // Discs of half that radius bend the straight dividing line into an S: the left one
        // carries red below it, the right one carries blue above it.
        q->FillCircle(25, 20, 5, Color::FromRgba8(205, 46, 58));
        q->FillCircle(35, 20, 5, Color::FromRgba8(0, 71, 160));
        const Color bar = kBlack;
        // Draws three parallel strokes around c, each 8 long: d runs along a stroke and n across
        // it. Spaced 2.2 apart and 1.4 wide, they leave gaps of 0.8.
        auto bars = [&](Vec2 c, float angle) {
            for (int i = -1; i <= 1; ++i) {
                Vec2 d{std::cos(angle * engine::kDegToRad), std::sin(angle * engine::kDegToRad)};
                Vec2 n{-d.y, d.x};
                Vec2 m = c + n * (float(i) * 2.2f);
                q->FillLine(m - d * 4, m + d * 4, 1.4f, bar);
            }
        };
        // Opposite corners share a tilt: (11, 8) and (49, 32) mirror each other through the centre
        // (30, 20). With y running down, a negative angle rises to the right.
        bars({11, 8}, -56);
        bars({49, 32}, -56);
        bars({49, 8}, 56);
        bars({11, 32}, 56);
    }));
    flags.push_back(Flag("FlagCN", [](Painter& p) {
        p.FillRect(0, 0, kFlagW, kFlagH, Color::FromRgba8(222, 41, 16));
        p.FillStar(10, 10, 6, 2.4f, 5, 0, Color::FromRgba8(255, 222, 0));
        // The small stars curve around the right of the large one, and they keep its inner to
        // outer ratio of 0.4.
        p.FillStar(20, 4, 2, 0.8f, 5, 20, Color::FromRgba8(255, 222, 0));
        p.FillStar(24, 8, 2, 0.8f, 5, 40, Color::FromRgba8(255, 222, 0));
        p.FillStar(24, 13, 2, 0.8f, 5, 0, Color::FromRgba8(255, 222, 0));
        p.FillStar(20, 17, 2, 0.8f, 5, 20, Color::FromRgba8(255, 222, 0));
    }));
    flags.push_back(Flag("FlagVN", [](Painter& p) {
        p.FillRect(0, 0, kFlagW, kFlagH, Color::FromRgba8(218, 37, 29));
        // Centred one pixel below the middle because a five-pointed star reaches 12 up but only
        // about 9.7 down. It spans roughly y 9 to 30.7, which looks centred.
        p.FillStar(30, 21, 12, 4.6f, 5, 0, Color::FromRgba8(255, 255, 0));
    }));
    return flags;
}

namespace {
// Icons are square, and their shapes are placed in pixels of this 96 x 96 canvas.
constexpr int kIcon = 96;

// Unlike Flag, this starts from a transparent canvas, so unpainted parts let the background
// through.
ui::SpritePtr Icon(const char* name, void (*paint)(Painter&)) {
    Painter p(kIcon, kIcon);
    paint(p);
    return p.ToSprite(name);
}

// Shared by the power-up and the reward lists, which give the picture different names; a change
// here shows in both.
void Hoverboard(Painter& p) {
    p.FillLine({18, 66}, {78, 34}, 18, Color::FromRgba8(255, 120, 40));
    p.FillLine({22, 64}, {74, 36}, 6, Color::FromRgba8(255, 230, 90));
    // FillLine leaves square ends, so discs of radius 9, half the stroke's width of 18, round them
    // off.
    p.FillCircle(20, 65, 9, Color::FromRgba8(255, 120, 40));
    p.FillCircle(76, 35, 9, Color::FromRgba8(255, 120, 40));
    p.FillCircle(30, 76, 5, Color::FromRgba8(80, 220, 255));
    p.FillCircle(70, 54, 5, Color::FromRgba8(80, 220, 255));
}

void Coin(Painter& p) {
    p.FillCircle(48, 48, 36, Color::FromRgba8(240, 170, 20));
    // The smaller disc leaves a darker rim 6 pixels wide, and the ring and the star are then laid
    // on the face.
    p.FillCircle(48, 48, 30, Color::FromRgba8(255, 210, 50));
    p.FillRing(48, 48, 24, 19, Color::FromRgba8(240, 170, 20));
    p.FillStar(48, 48, 12, 5, 5, 0, Color::FromRgba8(255, 240, 150));
}

void Key(Painter& p) {
    Color gold = Color::FromRgba8(255, 196, 40);
    // A ring rather than two discs, so the hole stays transparent. The shaft starts about 17
    // pixels from its centre, inside the outer radius of 18, so the two join without a gap.
    p.FillRing(32, 40, 18, 9, gold);
    p.FillLine({46, 50}, {80, 74}, 10, gold);
    p.FillLine({64, 62}, {58, 72}, 8, gold);
    p.FillLine({74, 69}, {68, 79}, 8, gold);
}
}  // namespace

std::vector<ui::SpritePtr> MakePowerUpIcons() {
    std::vector<ui::SpritePtr> icons;
    icons.push_back(Icon("IconHoverboard", Hoverboard));
    icons.push_back(Icon("IconSneakers", [](Painter& p) {
        Color body = Color::FromRgba8(60, 200, 90);
        p.FillPolygon({{14, 62}, {30, 40}, {46, 44}, {56, 58}, {82, 64}, {84, 76}, {14, 76}}, body);
        // Overlaps the bottom 2 pixels of the body, so no gap opens between them.
        p.FillRect(14, 74, 70, 6, kWhite);
        p.FillLine({34, 48}, {46, 54}, 3, kWhite);
        p.FillLine({30, 54}, {42, 60}, 3, kWhite);
        p.FillPolygon({{8, 40}, {24, 30}, {22, 44}}, Color::FromRgba8(255, 240, 120));
    }));
    icons.push_back(Icon("IconMagnet", [](Painter& p) {
        Color red = Color::FromRgba8(220, 40, 40), grey = Color::FromRgba8(210, 210, 220);
        p.FillRing(48, 44, 30, 14, red);
        p.FillRect(18, 44, 16, 24, red);
        p.FillRect(62, 44, 16, 24, red);
        p.FillRect(0, 44, kIcon, 30, engine::Color::Clear());
        p.FillRect(18, 44, 16, 20, red);
        p.FillRect(62, 44, 16, 20, red);
        p.FillRect(18, 64, 16, 12, grey);
        p.FillRect(62, 64, 16, 12, grey);
    }));
    icons.push_back(Icon("IconJetpack", [](Painter& p) {
        Color tank = Color::FromRgba8(150, 160, 180);
        p.FillRoundedRect(24, 16, 20, 52, 9, tank);
        p.FillRoundedRect(52, 16, 20, 52, 9, tank);
        p.FillRect(40, 30, 16, 12, Color::FromRgba8(90, 100, 120));
        // The flames start at y 68, where the tanks end (16 + 52). The smaller yellow ones must
        // follow the orange ones to show inside them.
        p.FillPolygon({{26, 68}, {42, 68}, {34, 90}}, Color::FromRgba8(255, 140, 20));
        p.FillPolygon({{54, 68}, {70, 68}, {62, 90}}, Color::FromRgba8(255, 140, 20));
        p.FillPolygon({{30, 68}, {38, 68}, {34, 80}}, Color::FromRgba8(255, 230, 80));
        p.FillPolygon({{58, 68}, {66, 68}, {62, 80}}, Color::FromRgba8(255, 230, 80));
    }));
    icons.push_back(Icon("IconMultiplier", [](Painter& p) {
        Color c = Color::FromRgba8(170, 80, 255);
        p.FillCircle(48, 48, 38, c);
        p.FillLine({24, 30}, {48, 62}, 9, kWhite);
        p.FillLine({48, 30}, {24, 62}, 9, kWhite);
        // a "2"
        p.FillRing(64, 40, 11, 5, kWhite);
        p.FillRect(52, 28, 24, 13, c);
        p.FillRing(64, 40, 11, 5, kWhite);
        p.FillLine({73, 44}, {55, 64}, 6, kWhite);
        p.FillRect(54, 60, 22, 6, kWhite);
    }));
    icons.push_back(Icon("IconHoverbike", [](Painter& p) {
        Color body = Color::FromRgba8(40, 140, 255);
        // A radius of 11 is half the height of 22, so both ends are full half circles.
        p.FillRoundedRect(12, 44, 72, 22, 11, body);
        p.FillPolygon({{30, 44}, {44, 26}, {58, 26}, {66, 44}}, Color::FromRgba8(120, 200, 255));
        p.FillRect(16, 66, 64, 4, Color::FromRgba8(255, 255, 255, 0.6f));
        p.FillCircle(24, 76, 6, Color::FromRgba8(120, 240, 255));
        p.FillCircle(72, 76, 6, Color::FromRgba8(120, 240, 255));
    }));
    return icons;
}

ui::SpritePtr MakeHeadStartIcon() {
    return Icon("IconHeadStart", [](Painter& p) {
        Color body = Color::FromRgba8(235, 235, 245), red = Color::FromRgba8(230, 50, 50);
        p.FillPolygon({{48, 8}, {62, 28}, {62, 66}, {34, 66}, {34, 28}}, body);
        // Shares the body's tip, and at y 22 its half width of 10 nearly matches the body's 9.8,
        // so it reads as the painted end of the same shape.
        p.FillPolygon({{48, 8}, {58, 22}, {38, 22}}, red);
        p.FillCircle(48, 38, 7, Color::FromRgba8(60, 160, 255));
        p.FillPolygon({{34, 50}, {20, 70}, {34, 66}}, red);
        p.FillPolygon({{62, 50}, {76, 70}, {62, 66}}, red);
        p.FillPolygon({{38, 66}, {58, 66}, {48, 90}}, Color::FromRgba8(255, 160, 20));
    });
}

ui::SpritePtr MakeScoreBoosterIcon() {
    return Icon("IconScoreBooster", [](Painter& p) {
        Color c = Color::FromRgba8(255, 90, 160);
        p.FillCircle(48, 48, 38, c);
        p.FillPolygon({{48, 16}, {72, 44}, {58, 44}, {58, 76}, {38, 76}, {38, 44}, {24, 44}}, kWhite);
        // Painted last and placed so that it reaches past the disc's edge: its centre is about 34
        // from the middle, and 34 + 9 is more than 38.
        p.FillStar(72, 24, 9, 4, 5, 0, Color::FromRgba8(255, 240, 80));
    });
}

ui::SpritePtr MakeAvatarNull() {
    return Icon("IconAvatarNull", [](Painter& p) {
        p.FillCircle(48, 48, 44, Color::FromRgba8(120, 130, 150));
        p.FillCircle(48, 38, 16, Color::FromRgba8(220, 225, 235));
        p.FillCircle(48, 86, 30, Color::FromRgba8(220, 225, 235));
        p.FillRing(48, 48, 60, 44, Color::Clear());
    });
}

// Entries 3 and 4 come from the single-icon makers and so keep the names those give them.
std::vector<ui::SpritePtr> MakeRewardIcons() {
    std::vector<ui::SpritePtr> icons;
    icons.push_back(Icon("IconCoins", Coin));
    icons.push_back(Icon("IconKeys", Key));
    icons.push_back(Icon("IconHoverboards", Hoverboard));
    icons.push_back(MakeHeadStartIcon());
    icons.push_back(MakeScoreBoosterIcon());
    return icons;
}

// Built on the first call; later calls return the same sprite, so a change to it would show
// wherever it is used.
ui::SpritePtr RoundedPanel() {
    static ui::SpritePtr panel = [] {
        Painter p(48, 48);
        p.FillRoundedRect(0, 0, 48, 48, 16, Color::White());
        // ToSprite hands back a pointer to a const sprite. The sprite itself was created
        // non-const, so casting that away to set the border is legal.
        auto s = std::const_pointer_cast<ui::Sprite>(p.ToSprite("RoundedPanel"));
        // The border equals the corner radius, so the corners keep their shape and only the 16
        // pixels between them (48 - 32) stretch.
        s->border = {16, 16, 16, 16};
        return ui::SpritePtr(s);
    }();
    return panel;
}

// Built once and shared like the panel, but with no border set. The radius is half the canvas, so
// the disc touches all four sides.
ui::SpritePtr Disc() {
    static ui::SpritePtr disc = [] {
        Painter p(64, 64);
        p.FillCircle(32, 32, 32, Color::White());
        return p.ToSprite("Disc");
    }();
    return disc;
}

}  // namespace content
