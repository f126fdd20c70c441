// Interface pictures: the menu buttons (normal and pressed "-hi"), the option buttons with their
// icons, the play screen's glass buttons and read-outs, the shop's icons (drawn pale, because
// the code tints them), the cup, padlock, smileys, logos and the mouse pointer.
#include "FrameArt.h"
#include "CreatureArt.h"
#include "Icons.h"
#include "Paint.h"
#include "PieceTile.h"
#include "Symbols.h"

#include <cmath>
#include <map>
#include <tuple>

using namespace paint;

namespace {

// A glossy pill. The caption (orange with a dark outline) is laid over it by the code, so the
// face stays a calm deep blue; the pressed picture is lighter with a warm rim.
void pillButton(cairo_t* cr, double w, double h, bool pressed) {
    const double r = h * 0.45, inset = h * 0.06;
    roundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset * 1.6, r);
    softShadow(cr, 0, h * 0.03, h * 0.04, 0.35);
    const Colour top = pressed ? hex(0x5a9bff) : hex(0x3f7cf0), bottom = pressed ? hex(0x2a5cd6) : hex(0x1a3f9e);
    linear(cr, 0, inset, 0, h - inset, {{0, top}, {1, bottom}});
    cairo_fill_preserve(cr);
    set(cr, pressed ? hex(0xffd34a) : withAlpha(kWhite, 0.92));
    cairo_set_line_width(cr, h * 0.045);
    cairo_stroke_preserve(cr);
    gloss(cr, inset, inset, w - 2 * inset, h - 2 * inset, pressed ? 0.45 : 0.38);
    cairo_new_path(cr);
}

FrameArt pill(int w, int h, bool pressed) {
    return {w, h, [w, h, pressed](cairo_t* cr) { pillButton(cr, w, h, pressed); }};
}

// A bar from the disc's upper left to its lower right: red with a white edge, as a "no" sign.
void strikeThrough(cairo_t* cr, double cx, double cy, double r) {
    const double d = r * 0.68;
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx - d, cy - d);
    cairo_line_to(cr, cx + d, cy + d);
    set(cr, kWhite);
    cairo_set_line_width(cr, r * 0.34);
    cairo_stroke_preserve(cr);
    set(cr, hex(0xe0282e));
    cairo_set_line_width(cr, r * 0.2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// An option button: the wide pill with an icon in a disc at its left end. Option buttons have
// no pressed picture.
// The "-off" picture of a setting shows the same icon on a grey disc, struck through, so that
// a switched-off setting reads as off at a glance and without its caption.
FrameArt optionButton(int w, int h, unsigned disc, void (*icon)(cairo_t*, double, double, double), bool off = false) {
    return {w, h, [=](cairo_t* cr) {
                pillButton(cr, w, h, false);
                const double cx = h * 0.5, cy = h * 0.47, r = h * 0.36;
                const Colour face = off ? hex(0x7d8391) : hex(disc);
                circle(cr, cx, cy, r);
                radial(cr, cx - r * 0.3, cy - r * 0.4, 2, cx, cy, r, {{0, lighter(face, 0.35)}, {1, face}});
                cairo_fill_preserve(cr);
                set(cr, withAlpha(kWhite, 0.9));
                cairo_set_line_width(cr, 3);
                cairo_stroke(cr);
                icon(cr, cx, cy, r * 1.35);
                if (off) strikeThrough(cr, cx, cy, r);
            }};
}

void musicIcon(cairo_t* cr, double cx, double cy, double s) { icons::musicNote(cr, cx, cy, s, kWhite); }
void sfxIcon(cairo_t* cr, double cx, double cy, double s) { icons::speaker(cr, cx, cy, s, kWhite); }
void maleIcon(cairo_t* cr, double cx, double cy, double s) { icons::person(cr, cx, cy, s, kWhite, false); }
void femaleIcon(cairo_t* cr, double cx, double cy, double s) { icons::person(cr, cx, cy, s, kWhite, true); }
// A globe of meridians and parallels: the language button's sign, read the same in any language.
void globeIcon(cairo_t* cr, double cx, double cy, double s) {
    const double r = s * 0.42;
    cairo_save(cr);
    set(cr, kWhite);
    cairo_set_line_width(cr, s * 0.06);
    circle(cr, cx, cy, r);
    cairo_stroke(cr);
    ellipse(cr, cx, cy, r * 0.45, r);
    cairo_stroke(cr);
    cairo_move_to(cr, cx, cy - r);
    cairo_line_to(cr, cx, cy + r);
    cairo_stroke(cr);
    for (const double down : {-0.5, 0.0, 0.5}) {
        const double half = r * std::sqrt(1.0 - down * down);
        cairo_move_to(cr, cx - half, cy + down * r);
        cairo_line_to(cr, cx + half, cy + down * r);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void creatureIcon(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx - s * 0.55, cy - s * 0.55);
    cairo_scale(cr, s * 1.1 / 128, s * 1.1 / 128);
    paintLadybirdPicture(cr, 0, 0);
    cairo_restore(cr);
}

// Round glass bubble of the play screen with a white pictogram.
void glassButton(cairo_t* cr, void (*icon)(cairo_t*, double, double, double, Colour)) {
    circle(cr, 64, 64, 56);
    softShadow(cr, 0, 4, 5, 0.35);
    radial(cr, 50, 40, 4, 64, 64, 60, {{0, withAlpha(hex(0x9fe8ff), 0.95)}, {0.6, withAlpha(hex(0x2f9fe0), 0.9)}, {1, withAlpha(hex(0x0b4f9e), 0.95)}});
    cairo_fill_preserve(cr);
    set(cr, withAlpha(kWhite, 0.9));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // icon with a soft dark underlay so it reads on the glass
    cairo_save(cr);
    cairo_translate(cr, 0, 3);
    icon(cr, 64, 66, 64, withAlpha(hex(0x062a5a), 0.45));
    cairo_restore(cr);
    icon(cr, 64, 66, 64, kWhite);
    ellipse(cr, 64, 34, 38, 18);
    linear(cr, 0, 16, 0, 52, {{0, withAlpha(kWhite, 0.75)}, {1, withAlpha(kWhite, 0.05)}});
    cairo_fill(cr);
}

FrameArt glass(void (*icon)(cairo_t*, double, double, double, Colour)) {
    return {128, 128, [icon](cairo_t* cr) { glassButton(cr, icon); }};
}

void grid2(cairo_t* cr, double cx, double cy, double s, Colour c) { icons::grid(cr, cx, cy, s, c, 2); }
void grid3(cairo_t* cr, double cx, double cy, double s, Colour c) { icons::grid(cr, cx, cy, s, c, 3); }

// The stop of a player's transport controls: a square with softened corners.
void stopSquare(cairo_t* cr, double cx, double cy, double s, Colour c) {
    const double side = 0.5 * s;
    roundedRect(cr, cx - side / 2, cy - side / 2, side, side, 0.12 * side);
    set(cr, c);
    cairo_fill(cr);
}

// The small disc at a play button's corner that carries a count (the hints left): a deep red
// under white figures, ringed in white so that it stands off the glass button below it.
void countBadge(cairo_t* cr) {
    circle(cr, 32, 32, 28);
    set(cr, hex(0xb3122e));
    cairo_fill_preserve(cr);
    set(cr, kWhite);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// Read-out badges: a coloured disc with a white ring; the number is drawn beside it by the code.
void badge(cairo_t* cr, unsigned colour) {
    circle(cr, 64, 64, 56);
    softShadow(cr, 0, 4, 5, 0.35);
    radial(cr, 48, 42, 4, 64, 64, 60, {{0, lighter(hex(colour), 0.4)}, {1, darker(hex(colour), 0.15)}});
    cairo_fill_preserve(cr);
    set(cr, kWhite);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
}

void badgeGloss(cairo_t* cr) {
    ellipse(cr, 64, 36, 36, 16);
    linear(cr, 0, 20, 0, 52, {{0, withAlpha(kWhite, 0.55)}, {1, withAlpha(kWhite, 0)}});
    cairo_fill(cr);
}

void movesBadge(cairo_t* cr) {
    badge(cr, 0xff8a1f);
    icons::fourArrows(cr, 64, 64, 80, kWhite);
    badgeGloss(cr);
}

void targetBadge(cairo_t* cr) {
    badge(cr, 0xe8333a);
    icons::bullseye(cr, 64, 64, 90, kWhite, hex(0xe8333a));
    badgeGloss(cr);
}

void recordBadge(cairo_t* cr) {
    badge(cr, 0xf0b400);
    icons::crown(cr, 64, 70, 72, kWhite);
    badgeGloss(cr);
}

void bombBadge(cairo_t* cr) {
    badge(cr, 0x7a4ad6);
    icons::bomb(cr, 62, 68, 78, hex(0x2a2a3a), hex(0x9a9ab8));
    badgeGloss(cr);
}

// Drawn in pale greys: the shop and the main menu tint these pictures blue-grey.
void paleBomb(cairo_t* cr) { icons::bomb(cr, 128, 136, 200, hex(0xe8e8e8), kWhite); }

void paleQuestion(cairo_t* cr) {
    circle(cr, 128, 128, 112);
    radial(cr, 100, 90, 6, 128, 128, 116, {{0, kWhite}, {1, hex(0xd0d0d0)}});
    cairo_fill_preserve(cr);
    set(cr, hex(0x808080));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    text(cr, "?", 128, 132, 170, hex(0x3a3a3a), kWhite, 0);
}

void cupPicture(cairo_t* cr) { icons::cup(cr, 64, 66, 110, hex(0xffd34a), hex(0xc98a00)); }
void padlockPicture(cairo_t* cr) { icons::padlock(cr, 64, 58, 120); }
void smiliePicture(cairo_t* cr) { icons::smiley(cr, 64, 64, 124); }

void smilePicture(cairo_t* cr) {
    icons::smiley(cr, 128, 132, 220);
    for (const auto& [x, y, r] : {std::tuple{34.0, 40.0, 20.0}, {222.0, 52.0, 16.0}, {214.0, 206.0, 12.0}}) {
        star(cr, x, y, r, r * 0.45, 5, 0.2);
        set(cr, hex(0xffe14a));
        cairo_fill_preserve(cr);
        set(cr, hex(0xd08a00));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
}

void blackSquare(cairo_t* cr) {
    set(cr, kBlack);
    cairo_paint(cr);
}

// The game's logo: "Tacklo" in bubbly letters of the piece colours over a row of block tiles
// spelling "BLOCKS".
void logoPicture(cairo_t* cr) {
    const char* colours[] = {"pink", "orange", "yellow", "green", "turquoise", "blue", "purple"};
    const char* word = "Tacklo";
    const double size = 190;
    double total = 0;
    for (int i = 0; word[i]; ++i) {
        const char s[2] = {word[i], 0};
        total += textWidth(cr, s, size) + 4;
    }
    double x = 500 - total / 2;
    for (int i = 0; word[i]; ++i) {
        const char s[2] = {word[i], 0};
        const double w = textWidth(cr, s, size);
        Colour c;
        (void)pieceColour(colours[i], c);
        cairo_save(cr);
        cairo_translate(cr, x + w / 2, 130);
        cairo_rotate(cr, (i % 2 ? 0.06 : -0.06));
        // outlines drawn outside the glyph, widest first; the last pass thickens the letter itself
        text(cr, s, 0, 7, size, withAlpha(kBlack, 0.3), withAlpha(kBlack, 0.3), 20);
        text(cr, s, 0, 0, size, c, hex(0x1a2a6a), 18);
        text(cr, s, 0, 0, size, c, kWhite, 10);
        text(cr, s, 0, 0, size, c, c, 4);
        cairo_restore(cr);
        x += w + 4;
    }
    const char* blocks = "BLOCKS";
    const double tile = 96, gap = 10, left = 500 - (6 * tile + 5 * gap) / 2;
    TileLinks single;
    for (int i = 0; i < 6; ++i) {
        Colour c;
        (void)pieceColour(colours[(i + 3) % 7], c);
        cairo_save(cr);
        cairo_translate(cr, left + i * (tile + gap), 262);
        cairo_rotate(cr, (i % 2 ? 0.05 : -0.05));
        cairo_scale(cr, tile / kTile, tile / kTile);
        paintTile(cr, single, plainLook(c));
        const char s[2] = {blocks[i], 0};
        text(cr, s, kTile / 2, kTile / 2 + 2, 84, kWhite, darker(c, 0.5), 6);
        cairo_restore(cr);
    }
}

// The maker's mark, small in a corner of the menus.
void makerLogo(cairo_t* cr) {
    TileLinks single;
    cairo_save(cr);
    cairo_translate(cr, 14, 22);
    cairo_scale(cr, 96 / kTile, 96 / kTile);
    paintTile(cr, single, plainLook(hex(0x3b7bff)));
    text(cr, "Q", kTile / 2, kTile / 2 + 4, 92, kWhite, hex(0x102a6a), 6);
    cairo_restore(cr);
    text(cr, "quorvel", 258, 70, 64, kWhite, hex(0x1a2a6a), 7);
}

void pointerPicture(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 4, 4);
    cairo_line_to(cr, 4, 50);
    cairo_line_to(cr, 16, 39);
    cairo_line_to(cr, 25, 58);
    cairo_line_to(cr, 34, 54);
    cairo_line_to(cr, 25, 36);
    cairo_line_to(cr, 41, 35);
    cairo_close_path(cr);
    softShadow(cr, 2, 3, 3, 0.35);
    set(cr, kWhite);
    cairo_fill_preserve(cr);
    set(cr, hex(0x1a1a2a));
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

const std::map<std::string, FrameArt>& table() {
    static const std::map<std::string, FrameArt> t = [] {
        std::map<std::string, FrameArt> m;
        struct Size { const char* name; int w, h; };
        // The landscape menus stack five big buttons in half the screen's height, each a fifth
        // of its width wide, so the big button stays flatter than 0.28 of its width.
        for (const Size s : {Size{"menu-button-big", 440, 120}, Size{"menu-button-small", 300, 110}}) {
            m[s.name] = pill(s.w, s.h, false);
            m[std::string(s.name) + "-hi"] = pill(s.w, s.h, true);
        }
        m["menu-button-500"] = pill(500, 120, false);
        struct Option { const char* name; unsigned disc; void (*icon)(cairo_t*, double, double, double); };
        for (const Option o : {Option{"big-button-music", 0xff8a1f, musicIcon}, Option{"big-button-sfx", 0x1ec8c8, sfxIcon},
                               Option{"big-button-male", 0x3b7bff, maleIcon}, Option{"big-button-female", 0xff5ea8, femaleIcon},
                               Option{"big-button-creatures", 0x4cc443, creatureIcon},
                               Option{"big-button-language", 0x8a5cf0, globeIcon},
                               Option{"big-button-symbols", 0x3b7bff, paintSymbolTrio}}) {
            m[o.name] = optionButton(500, 120, o.disc, o.icon);
        }
        // Settings that can be switched off; the voice's off picture is the person struck out.
        for (const Option o : {Option{"big-button-music-off", 0, musicIcon}, Option{"big-button-sfx-off", 0, sfxIcon},
                               Option{"big-button-voice-off", 0, maleIcon},
                               Option{"big-button-creatures-off", 0, creatureIcon},
                               Option{"big-button-symbols-off", 0, paintSymbolTrio}}) {
            m[o.name] = optionButton(500, 120, o.disc, o.icon, true);
        }
        m["glass-button-hint"] = glass(icons::lightBulb);
        m["glass-button-option"] = glass(icons::gear);
        m["glass-button-exit"] = glass(grid2);
        m["glass-button-reset"] = glass(icons::circularArrow);
        m["glass-button-arrow-left"] = glass(icons::leftArrow);
        m["glass-button-puzzle64"] = glass(grid3);
        m["glass-button-stop"] = glass(stopSquare);
        m["count-badge"] = {64, 64, countBadge};
        m["playicon-current-move"] = {128, 128, movesBadge};
        m["playicon-target-score"] = {128, 128, targetBadge};
        m["playicon-user-record"] = {128, 128, recordBadge};
        m["bomb-button"] = {128, 128, bombBadge};
        m["bomb"] = {256, 256, paleBomb};
        m["question"] = {256, 256, paleQuestion};
        m["cup"] = {128, 128, cupPicture};
        m["padlock"] = {128, 128, padlockPicture};
        m["smilie"] = {128, 128, smiliePicture};
        m["smile"] = {256, 256, smilePicture};
        m["black_square"] = {16, 16, blackSquare};
        m["logo"] = {1000, 380, logoPicture};
        m["qvr_logo"] = {420, 140, makerLogo};
        m["pointer"] = {64, 64, pointerPicture};
        return m;
    }();
    return t;
}

}  // namespace

bool findUiArt(const std::string& name, FrameArt& out) {
    const auto it = table().find(name);
    if (it == table().end()) return false;
    out = it->second;
    return true;
}
