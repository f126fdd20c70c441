// Rewards: the medals (64 and 256 pixels), the result bars of the level end screen, the bonus
// banners, the picker's icon backgrounds, and one trophy picture per achievement.
#include "FrameArt.h"
#include "Icons.h"
#include "Paint.h"

#include <cmath>
#include <map>
#include <tuple>
#include <string>

using namespace paint;

namespace {

struct Metal {
    unsigned light, mid, dark;
};

bool metalOf(const std::string& name, Metal& out) {
    static const std::map<std::string, Metal> table = {
        {"bronze", {0xf2b68a, 0xc47a3a, 0x7a4214}},
        {"silver", {0xffffff, 0xc4ccd8, 0x6e7888}},
        {"gold", {0xfff2a0, 0xffc21a, 0xb07800}},
        {"pgold", {0xfff7c0, 0xffcf2a, 0xc07c00}},
    };
    const auto it = table.find(name);
    if (it == table.end()) return false;
    out = it->second;
    return true;
}

void ribbon(cairo_t* cr, Colour left, Colour right) {
    for (const double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, 128 + side * 18, 150);
        cairo_line_to(cr, 128 + side * 92, 4);
        cairo_line_to(cr, 128 + side * 42, 4);
        cairo_line_to(cr, 128 - side * 22, 130);
        cairo_close_path(cr);
        const Colour c = side < 0 ? left : right;
        linear(cr, 128 - 90, 0, 128 + 90, 0, {{0, c}, {0.5, lighter(c, 0.25)}, {1, darker(c, 0.2)}});
        cairo_fill_preserve(cr);
        set(cr, darker(c, 0.4));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
}

// The colour-blind aid's mark on a medal: the place its metal stands for (1 gold, 2 silver,
// 3 bronze), so that medals differ in shape and not only in colour.
const char* placeOf(const std::string& metal) {
    if (metal == "silver") return "2";
    if (metal == "bronze") return "3";
    return "1";
}

// The mark replaces the centre's star: a dark numeral with a white rim reads on every metal, and
// it fills the centre so that it still reads on the small medal of the low art.
void paintMark(cairo_t* cr, double cx, double cy, double r, const char* place) {
    text(cr, place, cx, cy, r * 1.15, hex(0x1a2a6a), kWhite, r * 0.1);
}

// A medal in a 256 x 256 square; a perfect gold gets a scalloped rim and sparkles. With a
// `place` the centre shows it instead of a star.
void paintMedal(cairo_t* cr, const Metal& m, bool perfect, const char* place) {
    const Colour l = hex(m.light), md = hex(m.mid), d = hex(m.dark);
    ribbon(cr, perfect ? hex(0xe8333a) : hex(0x3b7bff), perfect ? hex(0xff8a1f) : hex(0xe8333a));
    const double cx = 128, cy = 156, r = 92;
    if (perfect) {
        star(cr, cx, cy, r + 8, r - 6, 24, 0);
    } else {
        circle(cr, cx, cy, r);
    }
    softShadow(cr, 0, 5, 7, 0.35);
    linear(cr, cx - r, cy - r, cx + r, cy + r, {{0, l}, {0.45, md}, {1, d}});
    cairo_fill(cr);
    circle(cr, cx, cy, r * 0.76);
    linear(cr, cx + r, cy + r, cx - r, cy - r, {{0, l}, {0.5, md}, {1, d}});
    cairo_fill(cr);
    circle(cr, cx, cy, r * 0.7);
    radial(cr, cx - 24, cy - 30, 6, cx, cy, r * 0.72, {{0, lighter(l, 0.4)}, {1, md}});
    cairo_fill(cr);
    if (!place) {
        star(cr, cx, cy + 4, r * 0.5, r * 0.22, 5, 0);
        softShadow(cr, 2, 3, 3, 0.3);
        linear(cr, cx - 40, cy - 40, cx + 40, cy + 40, {{0, lighter(l, 0.5)}, {1, d}});
        cairo_fill(cr);
    }
    // shine
    ellipse(cr, cx - 30, cy - 46, 30, 14);
    set(cr, withAlpha(kWhite, 0.55));
    cairo_fill(cr);
    if (place) paintMark(cr, cx, cy + 2, r, place);
    if (perfect) {
        for (const auto& [x, y, s] : {std::tuple{40.0, 92.0, 18.0}, {214.0, 110.0, 14.0}, {206.0, 232.0, 12.0}, {48.0, 226.0, 10.0}}) {
            star(cr, x, y, s, s * 0.25, 4, 0);
            set(cr, kWhite);
            cairo_fill(cr);
        }
    }
}

bool findMedal(const std::string& name, bool marked, FrameArt& out) {
    // medal-<metal>-<64|256>
    if (name.rfind("medal-", 0) != 0) return false;
    const auto dash = name.rfind('-');
    const std::string metal = name.substr(6, dash - 6), size = name.substr(dash + 1);
    Metal m;
    if (!metalOf(metal, m) || (size != "64" && size != "256")) return false;
    const int px = std::stoi(size);
    const bool perfect = metal == "pgold";
    const char* place = marked ? placeOf(metal) : nullptr;
    out = {px, px, [m, perfect, px, place](cairo_t* cr) {
               cairo_scale(cr, px / 256.0, px / 256.0);
               paintMedal(cr, m, perfect, place);
           }};
    return true;
}

// Result bars are stretched to any length, so all shading runs top to bottom.
void paintBar(cairo_t* cr, const Metal& m) {
    roundedRect(cr, 1, 6, 62, 52, 10);
    linear(cr, 0, 6, 0, 58, {{0, hex(m.light)}, {0.45, hex(m.mid)}, {1, hex(m.dark)}});
    cairo_fill(cr);
    cairo_rectangle(cr, 6, 12, 52, 12);
    linear(cr, 0, 12, 0, 24, {{0, withAlpha(kWhite, 0.6)}, {1, withAlpha(kWhite, 0.05)}});
    cairo_fill(cr);
}

void banner(cairo_t* cr, double w, double h, Colour c) {
    const double notch = h * 0.28;
    cairo_new_path(cr);
    cairo_move_to(cr, 4, 4);
    cairo_line_to(cr, w - 4, 4);
    cairo_line_to(cr, w - 4 - notch, h / 2);
    cairo_line_to(cr, w - 4, h - 4);
    cairo_line_to(cr, 4, h - 4);
    cairo_line_to(cr, 4 + notch, h / 2);
    cairo_close_path(cr);
    softShadow(cr, 0, 4, 4, 0.3);
    linear(cr, 0, 4, 0, h - 4, {{0, lighter(c, 0.3)}, {1, darker(c, 0.2)}});
    cairo_fill_preserve(cr);
    set(cr, kWhite);
    cairo_set_line_width(cr, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// The words drawn into the art, per language: the frame for Russian is the English frame's
// name with "-ru" appended, and the game picks it when it plays in Russian.
struct ArtWords {
    const char* tag;
    const char* earnedLine;
    const char* earnedTop;
    const char* earnedBottom;
};
constexpr ArtWords kEnglishWords{"BONUS", "Bonus puzzle earned!", "Bonus puzzle", "earned!"};
constexpr ArtWords kRussianWords{"БОНУС", "Новая бонусная головоломка!", "Новая бонусная", "головоломка!"};

// The size at which `s` is at most `width` wide, never above `size`.
double fittedSize(cairo_t* cr, const char* s, double size, double width) {
    const double at = textWidth(cr, s, size);
    return at > width ? size * width / at : size;
}

void paintBonusTag(cairo_t* cr, const ArtWords& words) {
    banner(cr, 300, 110, hex(0xff4f7b));
    text(cr, words.tag, 150, 57, fittedSize(cr, words.tag, 58, 200), kWhite, hex(0x8a1035), 6);
}

void burst(cairo_t* cr, double cx, double cy, double r) {
    star(cr, cx, cy, r, r * 0.72, 18, 0);
    radial(cr, cx, cy, 0, cx, cy, r, {{0, hex(0xfff6b0)}, {1, hex(0xffc21a)}});
    cairo_fill_preserve(cr);
    set(cr, hex(0xd08a00));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    star(cr, cx, cy, r * 0.5, r * 0.22, 5, 0);
    set(cr, kWhite);
    cairo_fill(cr);
}

void paintBonusEarned(cairo_t* cr, bool twoLines, const ArtWords& words) {
    const double w = twoLines ? 700 : 900, h = twoLines ? 320 : 200;
    cairo_save(cr);
    cairo_translate(cr, 0, twoLines ? 50 : 20);
    banner(cr, w, h - (twoLines ? 60 : 30), hex(0x7a4ad6));
    cairo_restore(cr);
    const Colour fill = hex(0xffd34a), outline = hex(0x2a0a5a);
    if (twoLines) {
        const double size = std::min(fittedSize(cr, words.earnedTop, 76, w - 200),
                                     fittedSize(cr, words.earnedBottom, 76, w - 200));
        text(cr, words.earnedTop, w / 2, 128, size, fill, outline, 8);
        text(cr, words.earnedBottom, w / 2, 222, size, fill, outline, 8);
        burst(cr, 70, 64, 56);
        burst(cr, w - 70, 64, 56);
    } else {
        text(cr, words.earnedLine, w / 2 + 24, 106, fittedSize(cr, words.earnedLine, 64, w - 180), fill, outline, 8);
        burst(cr, 58, 56, 48);
    }
}

// The picker icon's board backing; it is stretched to the board's shape.
void paintLevelButton(cairo_t* cr, bool glow) {
    if (glow) {
        for (int i = 6; i >= 1; --i) {
            roundedRect(cr, 10, 10, 236, 300, 30);
            set(cr, withAlpha(hex(0xffe14a), 0.12));
            cairo_set_line_width(cr, i * 3.0);
            cairo_stroke(cr);
        }
    }
    roundedRect(cr, 10, 10, 236, 300, 30);
    linear(cr, 0, 10, 0, 310, {{0, withAlpha(hex(0x23306e), 0.92)}, {1, withAlpha(hex(0x101640), 0.92)}});
    cairo_fill_preserve(cr);
    set(cr, glow ? hex(0xffe14a) : withAlpha(kWhite, 0.85));
    cairo_set_line_width(cr, glow ? 8 : 5);
    cairo_stroke(cr);
}

// ---- trophies ----

constexpr double kTrophy = 288;

void plaque(cairo_t* cr, unsigned colour) {
    const double c = kTrophy / 2, r = 128;
    const Colour base = hex(colour);
    circle(cr, c, c, r);
    softShadow(cr, 0, 5, 7, 0.35);
    linear(cr, 0, c - r, 0, c + r, {{0, lighter(base, 0.25)}, {1, darker(base, 0.3)}});
    cairo_fill(cr);
    circle(cr, c, c, r - 14);
    radial(cr, c - 30, c - 40, 10, c, c, r, {{0, lighter(base, 0.65)}, {1, lighter(base, 0.15)}});
    cairo_fill(cr);
    circle(cr, c, c, r - 4);
    set(cr, withAlpha(kWhite, 0.9));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // laurel leaves round the lower half
    for (const double side : {-1.0, 1.0}) {
        for (int i = 0; i < 6; ++i) {
            const double a = M_PI / 2 + side * (0.35 + i * 0.3);
            const double x = c + (r - 26) * std::cos(a), y = c + (r - 26) * std::sin(a);
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, a + side * 0.6);
            ellipse(cr, 0, 0, 7, 15);
            set(cr, hex(0x6fbf3a));
            cairo_fill_preserve(cr);
            set(cr, hex(0x2f7d1c));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
    }
}

void stars(cairo_t* cr, int count, double y) {
    const double step = 30, x0 = kTrophy / 2 - step * (count - 1) / 2;
    for (int i = 0; i < count; ++i) {
        star(cr, x0 + i * step, y, 14, 6, 5, 0);
        set(cr, hex(0xffe14a));
        cairo_fill_preserve(cr);
        set(cr, hex(0x9a5a00));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
}

// Draws another frame's picture into the trophy, fitted to a square of `size` at (cx, cy).
void inset(cairo_t* cr, const std::string& frame, double cx, double cy, double size) {
    FrameArt art;
    if (!findArt(frame, art)) return;
    cairo_save(cr);
    const double k = size / std::max(art.width, art.height);
    cairo_translate(cr, cx - art.width * k / 2, cy - art.height * k / 2);
    cairo_scale(cr, k, k);
    art.paint(cr);
    cairo_restore(cr);
}

void label(cairo_t* cr, const char* s, double y, double size) {
    text(cr, s, kTrophy / 2, y, size, kWhite, hex(0x1a2a6a), size * 0.1);
}

constexpr unsigned kDifficultyColours[5] = {0x4cc443, 0x1ec8c8, 0xffb020, 0xe8333a, 0xa45ee5};

void cupTrophy(cairo_t* cr, unsigned colour, const char* caption, int starCount) {
    plaque(cr, colour);
    icons::cup(cr, kTrophy / 2, 132, 150, hex(0xffd34a), hex(0xb87800));
    if (caption) label(cr, caption, 224, 40);
    if (starCount) stars(cr, starCount, 60);
}

void rosetteTrophy(cairo_t* cr, unsigned colour, int starCount) {
    plaque(cr, colour);
    star(cr, kTrophy / 2, 138, 74, 60, 16, 0);
    set(cr, hex(colour));
    cairo_fill_preserve(cr);
    set(cr, kWhite);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    label(cr, "1", 140, 84);
    stars(cr, starCount, 232);
}

// The trophies below show medals; `mark` is the suffix of the marked medal frames ("-sign") in
// their colour-blind variants, "" in the plain ones.
void upgradeTrophy(cairo_t* cr, const char* from, const char* to, const std::string& mark) {
    plaque(cr, 0x3b7bff);
    inset(cr, std::string("medal-") + from + "-256" + mark, 84, 150, 110);
    inset(cr, std::string("medal-") + to + "-256" + mark, 204, 140, 140);
    cairo_save(cr);
    cairo_translate(cr, 144, 200);
    cairo_scale(cr, -1, 1);
    icons::leftArrow(cr, 0, 0, 44, kWhite);
    cairo_restore(cr);
}

void goldsTrophy(cairo_t* cr, int count, const std::string& mark) {
    plaque(cr, 0xff8a1f);
    const std::string gold = "medal-gold-256" + mark;
    if (count == 2) {
        inset(cr, gold, 110, 140, 140);
        inset(cr, gold, 178, 140, 140);
        label(cr, "x2", 234, 44);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const double a = M_PI + M_PI * (i + 0.5) / count;
        inset(cr, gold, 144 + 76 * std::cos(a), 170 + 76 * std::sin(a), 86);
    }
    label(cr, "x5", 214, 50);
}

void creatureTrophy(cairo_t* cr, unsigned colour, const std::string& frame) {
    plaque(cr, colour);
    inset(cr, frame, kTrophy / 2, 140, 190);
}

void tutorialTrophy(cairo_t* cr) {
    plaque(cr, 0x1ec8c8);
    // a graduation cap
    const double c = kTrophy / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, c - 60, 150);
    cairo_line_to(cr, c + 60, 150);
    cairo_line_to(cr, c + 60, 190);
    cairo_curve_to(cr, c + 30, 206, c - 30, 206, c - 60, 190);
    cairo_close_path(cr);
    set(cr, hex(0x23306e));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, c, 96);
    cairo_line_to(cr, c + 104, 134);
    cairo_line_to(cr, c, 172);
    cairo_line_to(cr, c - 104, 134);
    cairo_close_path(cr);
    linear(cr, 0, 96, 0, 172, {{0, hex(0x3a4a9a)}, {1, hex(0x1a2256)}});
    cairo_fill_preserve(cr);
    set(cr, kWhite);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, c, 134);
    cairo_line_to(cr, c + 80, 150);
    cairo_line_to(cr, c + 80, 196);
    set(cr, hex(0xffd34a));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    circle(cr, c + 80, 204, 10);
    cairo_fill(cr);
    circle(cr, c, 134, 8);
    cairo_fill(cr);
}

bool findTrophy(const std::string& name, FrameArt& out) {
    using Painter = std::function<void(cairo_t*)>;
    static const std::map<std::string, Painter> table = {
        {"1_solved_all_levels", [](cairo_t* cr) { cupTrophy(cr, 0xf0b400, "600", 0); }},
        {"2_frog", [](cairo_t* cr) { creatureTrophy(cr, 0x4cc443, "frogC_8"); }},
        {"3_solved_all_novice", [](cairo_t* cr) { cupTrophy(cr, kDifficultyColours[0], "100", 1); }},
        {"4_solved_all_easy", [](cairo_t* cr) { cupTrophy(cr, kDifficultyColours[1], "100", 2); }},
        {"5_solved_all_medium", [](cairo_t* cr) { cupTrophy(cr, kDifficultyColours[2], "100", 3); }},
        {"6_solved_all_hard", [](cairo_t* cr) { cupTrophy(cr, kDifficultyColours[3], "100", 4); }},
        {"7_solved_all_difficult", [](cairo_t* cr) { cupTrophy(cr, kDifficultyColours[4], "100", 5); }},
        {"8_solved_all_bonus", [](cairo_t* cr) {
             cupTrophy(cr, 0xff5ea8, nullptr, 0);
             inset(cr, "bonus", kTrophy / 2, 226, 170);
         }},
        {"8_solved_all_bonus-ru", [](cairo_t* cr) {
             cupTrophy(cr, 0xff5ea8, nullptr, 0);
             inset(cr, "bonus-ru", kTrophy / 2, 226, 170);
         }},
        {"9_gem", [](cairo_t* cr) { creatureTrophy(cr, 0x3b7bff, "gem_red"); }},
        {"13_solved_1_novice", [](cairo_t* cr) { rosetteTrophy(cr, kDifficultyColours[0], 1); }},
        {"14_solved_1_easy", [](cairo_t* cr) { rosetteTrophy(cr, kDifficultyColours[1], 2); }},
        {"15_solved_1_medium", [](cairo_t* cr) { rosetteTrophy(cr, kDifficultyColours[2], 3); }},
        {"16_solved_1_hard", [](cairo_t* cr) { rosetteTrophy(cr, kDifficultyColours[3], 4); }},
        {"17_solved_1_difficult", [](cairo_t* cr) { rosetteTrophy(cr, kDifficultyColours[4], 5); }},
        {"21_ladybird", [](cairo_t* cr) { creatureTrophy(cr, 0xff8a1f, "ladybird_1"); }},
        {"22_tutorial", tutorialTrophy},
        {"23_mole", [](cairo_t* cr) { creatureTrophy(cr, 0xa45ee5, "mole_10"); }},
    };
    const auto it = table.find(name);
    if (it == table.end()) return false;
    out = {static_cast<int>(kTrophy), static_cast<int>(kTrophy), it->second};
    return true;
}

// The trophies that show medals, plain or (`mark` "-sign") with the medals' marks.
bool findMedalTrophy(const std::string& name, const std::string& mark, FrameArt& out) {
    using Painter = std::function<void(cairo_t*, const std::string&)>;
    static const std::map<std::string, Painter> table = {
        {"10_upgrade_silver_gold", [](cairo_t* cr, const std::string& m) { upgradeTrophy(cr, "silver", "gold", m); }},
        {"11_upgrade_bronze_silver", [](cairo_t* cr, const std::string& m) { upgradeTrophy(cr, "bronze", "silver", m); }},
        {"12_upgrade_bronze_gold", [](cairo_t* cr, const std::string& m) { upgradeTrophy(cr, "bronze", "gold", m); }},
        {"18_perfect_gold", [](cairo_t* cr, const std::string& m) { creatureTrophy(cr, 0xe8333a, "medal-pgold-256" + m); }},
        {"19_2_golds", [](cairo_t* cr, const std::string& m) { goldsTrophy(cr, 2, m); }},
        {"20_5_golds", [](cairo_t* cr, const std::string& m) { goldsTrophy(cr, 5, m); }},
    };
    const auto it = table.find(name);
    if (it == table.end()) return false;
    const Painter paint = it->second;
    out = {static_cast<int>(kTrophy), static_cast<int>(kTrophy), [paint, mark](cairo_t* cr) { paint(cr, mark); }};
    return true;
}

// A medal or a trophy showing medals, named with the colour-blind aid's suffix: the same picture
// with each medal's mark.
bool findMarkedAward(const std::string& name, FrameArt& out) {
    const std::string suffix = kMedalMarkSuffix;
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    const std::string plain = name.substr(0, name.size() - suffix.size());
    return findMedal(plain, true, out) || findMedalTrophy(plain, suffix, out);
}

}  // namespace

bool findAwardArt(const std::string& name, FrameArt& out) {
    if (findMedal(name, false, out) || findTrophy(name, out) || findMedalTrophy(name, "", out) ||
        findMarkedAward(name, out)) {
        return true;
    }
    Metal m;
    if (name.rfind("progress_", 0) == 0 && name != "progress_pgold" && metalOf(name.substr(9), m)) {
        out = {64, 64, [m](cairo_t* cr) { paintBar(cr, m); }};
        return true;
    }
    static const std::map<std::string, FrameArt> fixed = {
        {"bonus", {300, 110, [](cairo_t* cr) { paintBonusTag(cr, kEnglishWords); }}},
        {"bonus-ru", {300, 110, [](cairo_t* cr) { paintBonusTag(cr, kRussianWords); }}},
        {"bonus-earned", {900, 200, [](cairo_t* cr) { paintBonusEarned(cr, false, kEnglishWords); }}},
        {"bonus-earned-ru", {900, 200, [](cairo_t* cr) { paintBonusEarned(cr, false, kRussianWords); }}},
        {"bonus-earned-2lines", {700, 320, [](cairo_t* cr) { paintBonusEarned(cr, true, kEnglishWords); }}},
        {"bonus-earned-2lines-ru", {700, 320, [](cairo_t* cr) { paintBonusEarned(cr, true, kRussianWords); }}},
        {"new-level-button", {256, 320, [](cairo_t* cr) { paintLevelButton(cr, false); }}},
        {"new-level-button-glow", {256, 320, [](cairo_t* cr) { paintLevelButton(cr, true); }}},
    };
    const auto it = fixed.find(name);
    if (it == fixed.end()) return false;
    out = it->second;
    return true;
}
