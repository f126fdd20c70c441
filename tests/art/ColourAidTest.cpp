// The colour-blind aid, measured: every piece colour that can share a board with another (the
// seven colours and the target piece, plain or bonus) is seen through the three simulated colour
// blindnesses, and the smallest CIEDE2000 difference between two of them is reported with and
// without the signs. Without the signs some pairs are nearly the same colour to such a player;
// with them, every pair of cells differs by the outline of its sign. A sheet of the pieces seen
// through each vision is saved beside the build for a look. Medals have the aid too: each marked
// medal carries its own numeral, in both densities.
#include "FrameArt.h"
#include "PieceTile.h"
#include "Symbols.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Rgb = std::array<double, 3>;  // linear RGB, 0..1
using Matrix = std::array<Rgb, 3>;

struct Vision {
    const char* name;
    Matrix m;
};

// Machado, Oliveira and Fernandes (2009), severity 1.0, applied to linear RGB.
const Vision kVisions[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia", {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia", {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia", {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

double toLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

Rgb seenAs(const Rgb& linear, const Matrix& m) {
    Rgb out{};
    for (int i = 0; i < 3; ++i) {
        const double v = m[i][0] * linear[0] + m[i][1] * linear[1] + m[i][2] * linear[2];
        out[i] = std::clamp(v, 0.0, 1.0);
    }
    return out;
}

struct Lab {
    double l, a, b;
};

// Linear sRGB to CIELAB under D65.
Lab toLab(const Rgb& c) {
    const double x = (0.4124564 * c[0] + 0.3575761 * c[1] + 0.1804375 * c[2]) / 0.95047;
    const double y = 0.2126729 * c[0] + 0.7151522 * c[1] + 0.0721750 * c[2];
    const double z = (0.0193339 * c[0] + 0.1191920 * c[1] + 0.9503041 * c[2]) / 1.08883;
    auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

double degrees(double radians) { return radians * 180.0 / M_PI; }
double radians(double deg) { return deg * M_PI / 180.0; }

double hueAngle(double b, double a) {
    if (a == 0.0 && b == 0.0) return 0.0;
    const double h = degrees(std::atan2(b, a));
    return h < 0.0 ? h + 360.0 : h;
}

// Sharma, Wu and Dalal's formulation of CIEDE2000 (kL = kC = kH = 1).
double ciede2000(const Lab& p, const Lab& q) {
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
    const double cMean7 = std::pow((c1 + c2) / 2.0, 7.0);
    const double g = 0.5 * (1.0 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7.0))));
    const double a1 = (1.0 + g) * p.a, a2 = (1.0 + g) * q.a;
    const double cp1 = std::hypot(a1, p.b), cp2 = std::hypot(a2, q.b);
    const double h1 = hueAngle(p.b, a1), h2 = hueAngle(q.b, a2);
    const double dL = q.l - p.l, dC = cp2 - cp1;
    double dh = 0.0;
    if (cp1 * cp2 != 0.0) {
        dh = h2 - h1;
        if (dh > 180.0) dh -= 360.0;
        if (dh < -180.0) dh += 360.0;
    }
    const double dH = 2.0 * std::sqrt(cp1 * cp2) * std::sin(radians(dh / 2.0));
    const double lMean = (p.l + q.l) / 2.0, cMean = (cp1 + cp2) / 2.0;
    double hMean = h1 + h2;
    if (cp1 * cp2 != 0.0) {
        if (std::fabs(h1 - h2) <= 180.0) {
            hMean /= 2.0;
        } else {
            hMean = h1 + h2 < 360.0 ? (h1 + h2 + 360.0) / 2.0 : (h1 + h2 - 360.0) / 2.0;
        }
    }
    const double t = 1.0 - 0.17 * std::cos(radians(hMean - 30.0)) + 0.24 * std::cos(radians(2.0 * hMean)) +
                     0.32 * std::cos(radians(3.0 * hMean + 6.0)) - 0.20 * std::cos(radians(4.0 * hMean - 63.0));
    const double dTheta = 30.0 * std::exp(-std::pow((hMean - 275.0) / 25.0, 2.0));
    const double cMeanP7 = std::pow(cMean, 7.0);
    const double rc = 2.0 * std::sqrt(cMeanP7 / (cMeanP7 + std::pow(25.0, 7.0)));
    const double l50 = (lMean - 50.0) * (lMean - 50.0);
    const double sl = 1.0 + 0.015 * l50 / std::sqrt(20.0 + l50);
    const double sc = 1.0 + 0.045 * cMean;
    const double sh = 1.0 + 0.015 * cMean * t;
    const double rt = -std::sin(radians(2.0 * dTheta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2.0) + std::pow(dC / sc, 2.0) + std::pow(dH / sh, 2.0) +
                     rt * (dC / sc) * (dH / sh));
}

// A piece as it is drawn on the board: its look and, with the aid, its sign (0: none).
struct Piece {
    std::string name;
    TileLook look;
    int sign;
};

std::vector<Piece> plainPieces() {
    static const char* const kNames[] = {"turquoise", "yellow", "blue", "green", "purple", "orange", "pink"};
    std::vector<Piece> pieces;
    for (int colour = 1; colour <= kSignedColours; ++colour) {
        paint::Colour body;
        EXPECT_TRUE(pieceColour(kNames[colour - 1], body));
        pieces.push_back({kNames[colour - 1], plainLook(body), colour});
    }
    return pieces;
}

// The pieces of one board: the seven colours and the target piece of a plain or a bonus puzzle.
std::vector<Piece> boardPieces(bool bonus) {
    std::vector<Piece> pieces = plainPieces();
    pieces.push_back({bonus ? "gold target" : "target", mainLook(bonus), 0});
    return pieces;
}

// One single cell in sRGB bytes over the board's dark grey, at `size` pixels (128 high, 64 low).
struct Cell {
    int size = 0;
    std::vector<Rgb> linear;
};

constexpr double kBoardGrey = 0.18;

Cell renderCell(const Piece& piece, bool withSign, int size) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size, size);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, kBoardGrey, kBoardGrey, kBoardGrey);
    cairo_paint(cr);
    cairo_scale(cr, size / kTile, size / kTile);
    TileLinks single;
    paintTile(cr, single, piece.look);
    if (withSign && piece.sign > 0) paintSymbol(cr, piece.sign);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    Cell cell{size, {}};
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < size; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < size; ++x) {
            const uint32_t p = row[x];
            cell.linear.push_back({toLinear(((p >> 16) & 0xff) / 255.0), toLinear(((p >> 8) & 0xff) / 255.0),
                                   toLinear((p & 0xff) / 255.0)});
        }
    }
    cairo_surface_destroy(surface);
    return cell;
}

// How far apart two cells look: the mean CIEDE2000 difference over the most different tenth of
// their pixels, both seen through the same vision. Without signs that is the difference of their
// colours; a sign adds a patch where the other cell shows its colour or another outline.
constexpr double kPatchShare = 0.1;

double cellDifference(const Cell& p, const Cell& q, const Matrix& vision) {
    std::vector<double> d;
    d.reserve(p.linear.size());
    for (size_t i = 0; i < p.linear.size(); ++i) {
        d.push_back(ciede2000(toLab(seenAs(p.linear[i], vision)), toLab(seenAs(q.linear[i], vision))));
    }
    const auto patch = static_cast<std::ptrdiff_t>(kPatchShare * static_cast<double>(d.size()));
    std::nth_element(d.begin(), d.begin() + patch, d.end(), std::greater<>());
    double sum = 0.0;
    for (std::ptrdiff_t i = 0; i < patch; ++i) sum += d[static_cast<size_t>(i)];
    return sum / static_cast<double>(patch);
}

struct Closest {
    double difference = 1e9;
    std::string pair;
};

Closest closestPair(const std::vector<Piece>& pieces, const std::vector<Cell>& cells, const Matrix& vision) {
    Closest closest;
    for (size_t i = 0; i < pieces.size(); ++i) {
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            const double d = cellDifference(cells[i], cells[j], vision);
            if (d < closest.difference) closest = {d, pieces[i].name + " / " + pieces[j].name};
        }
    }
    return closest;
}

// Draws `paint` on a clear `size` square and reads every pixel (premultiplied ARGB) through
// `value`, row by row.
std::vector<double> drawnPixels(int size, const std::function<void(cairo_t*)>& paint,
                                const std::function<double(uint32_t)>& value) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    std::vector<double> values;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < size; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < size; ++x) values.push_back(value(row[x]));
    }
    cairo_surface_destroy(surface);
    return values;
}

// The sign alone at `size` pixels: its coverage per pixel (0..1).
std::vector<double> signMask(int colour, int size) {
    return drawnPixels(
        size,
        [&](cairo_t* cr) {
            cairo_scale(cr, size / kTile, size / kTile);
            paintSymbol(cr, colour);
        },
        [](uint32_t p) { return (p >> 24) / 255.0; });
}

double covered(const std::vector<double>& mask) {
    double sum = 0.0;
    for (double m : mask) sum += m;
    return sum;
}

// The share of the two signs' area where exactly one of them is drawn.
double outlineDifference(const std::vector<double>& p, const std::vector<double>& q) {
    double apart = 0.0, either = 0.0;
    for (size_t i = 0; i < p.size(); ++i) {
        apart += std::fabs(p[i] - q[i]);
        either += std::max(p[i], q[i]);
    }
    return either > 0.0 ? apart / either : 0.0;
}

// One row per vision of every board piece with its sign, at `size` pixels a cell.
void saveSheet(const std::string& path, const std::vector<Piece>& pieces, int size) {
    const int columns = static_cast<int>(pieces.size());
    const int rows = static_cast<int>(std::size(kVisions));
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, columns * size, rows * size);
    unsigned char* out = cairo_image_surface_get_data(sheet);
    const int stride = cairo_image_surface_get_stride(sheet);
    auto toByte = [](double linear) {
        const double c = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
        return static_cast<uint32_t>(std::lround(std::clamp(c, 0.0, 1.0) * 255.0));
    };
    for (int column = 0; column < columns; ++column) {
        const Cell cell = renderCell(pieces[static_cast<size_t>(column)], true, size);
        for (int row = 0; row < rows; ++row) {
            for (int y = 0; y < size; ++y) {
                auto* line = reinterpret_cast<uint32_t*>(out + (row * size + y) * stride) + column * size;
                for (int x = 0; x < size; ++x) {
                    const Rgb seen = seenAs(cell.linear[static_cast<size_t>(y * size + x)], kVisions[row].m);
                    line[x] = (toByte(seen[0]) << 16) | (toByte(seen[1]) << 8) | toByte(seen[2]);
                }
            }
        }
    }
    cairo_surface_mark_dirty(sheet);
    EXPECT_EQ(cairo_surface_write_to_png(sheet, path.c_str()), CAIRO_STATUS_SUCCESS) << path;
    cairo_surface_destroy(sheet);
}

// Where a frame, drawn at `size` pixels across, shows the medal mark's ink (its dark blue, a
// colour no metal has): 1 or 0 per pixel.
std::vector<double> markInk(const std::string& frame, int size) {
    FrameArt art;
    EXPECT_TRUE(findArt(frame, art)) << frame;
    return drawnPixels(
        size,
        [&](cairo_t* cr) {
            if (!art.paint) return;
            cairo_scale(cr, static_cast<double>(size) / art.width, static_cast<double>(size) / art.height);
            art.paint(cr);
        },
        [](uint32_t p) {
            const int a = static_cast<int>(p >> 24);
            // Premultiplied: the ink's own colour where the pixel is nearly opaque.
            const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            const bool ink = a > 200 && std::abs(r - 0x1a) < 40 && std::abs(g - 0x2a) < 40 && std::abs(b - 0x6a) < 40;
            return ink ? 1.0 : 0.0;
        });
}

// The plain and marked medals side by side at each drawn size, for a look.
void saveMedalSheet(const std::string& path, int pixels) {
    const char* const kMetals[] = {"bronze", "silver", "gold", "pgold"};
    const int big = pixels, small = pixels / 2;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 4 * (big + small), 2 * big);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.25, 0.45, 0.85);
    cairo_paint(cr);
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 2; ++row) {
            const std::string frame = "medal-" + std::string(kMetals[column]) + "-" + std::to_string(pixels) +
                                      (row == 1 ? kMedalMarkSuffix : "");
            FrameArt art;
            EXPECT_TRUE(findArt(frame, art)) << frame;
            for (const int size : {big, small}) {
                cairo_save(cr);
                cairo_translate(cr, column * (big + small) + (size == big ? 0 : big), row * big);
                cairo_scale(cr, static_cast<double>(size) / art.width, static_cast<double>(size) / art.height);
                art.paint(cr);
                cairo_restore(cr);
            }
        }
    }
    cairo_destroy(cr);
    EXPECT_EQ(cairo_surface_write_to_png(sheet, path.c_str()), CAIRO_STATUS_SUCCESS) << path;
    cairo_surface_destroy(sheet);
}

}  // namespace

// Medals are told apart by colour alone, so the aid's variants carry the place each stands for:
// the marks differ in outline between every two medals of different places, in both densities
// of both medal sizes, and the plain medals carry no mark. A gold and a perfect gold share the
// place; the perfect one's scalloped rim and sparkles tell them apart.
TEST(ColourAid, EveryMedalHasItsOwnMarkInBothDensities) {
    // The ink of a numeral over the medal's centre, as a share of the whole square.
    constexpr double kReadableMark = 0.009;
    const char* const kMetals[] = {"bronze", "silver", "gold"};
    for (const int pixels : {64, 256}) {
        for (const int size : {pixels, pixels / 2}) {
            std::vector<std::vector<double>> marks;
            for (const char* metal : kMetals) {
                const std::string frame = "medal-" + std::string(metal) + "-" + std::to_string(pixels);
                EXPECT_LT(covered(markInk(frame, size)) / (size * size), 0.005) << frame << " at " << size;
                marks.push_back(markInk(frame + kMedalMarkSuffix, size));
                const double share = covered(marks.back()) / (size * size);
                EXPECT_GT(share, kReadableMark) << frame << " at " << size << ": the mark is too small to read";
            }
            for (size_t i = 0; i < marks.size(); ++i) {
                for (size_t j = i + 1; j < marks.size(); ++j) {
                    EXPECT_GT(outlineDifference(marks[i], marks[j]), 0.3)
                        << kMetals[i] << " and " << kMetals[j] << " at " << pixels << " drawn " << size;
                }
            }
            const std::string perfect = "medal-pgold-" + std::to_string(pixels) + kMedalMarkSuffix;
            EXPECT_GT(covered(markInk(perfect, size)) / (size * size), kReadableMark) << perfect << " at " << size;
        }
        std::filesystem::create_directories(std::string(TACKLO_LOOK_DIR) + "/look/art");
        saveMedalSheet(std::string(TACKLO_LOOK_DIR) + "/look/art/medal-marks-" + std::to_string(pixels) + ".png", pixels);
    }
}

TEST(ColourAid, Ciede2000MatchesThePublishedPairs) {
    // Pairs 1, 7, 17 and 25 of Sharma, Wu and Dalal's test data.
    struct Case {
        Lab p, q;
        double expected;
    };
    const Case cases[] = {
        {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
        {{50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}, 2.3669},
        {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    };
    for (const Case& c : cases) EXPECT_NEAR(ciede2000(c.p, c.q), c.expected, 1e-4);
}

TEST(ColourAid, EveryColourHasItsOwnSignInBothDensities) {
    for (const int size : {128, 64}) {
        std::vector<std::vector<double>> masks;
        for (int colour = 1; colour <= kSignedColours; ++colour) {
            masks.push_back(signMask(colour, size));
            // Big enough to read, small enough that the cell still shows its colour.
            const double share = covered(masks.back()) / (size * size);
            EXPECT_GT(share, 0.06) << symbolFrameName(colour) << " at " << size;
            EXPECT_LT(share, 0.25) << symbolFrameName(colour) << " at " << size;
        }
        for (int i = 0; i < kSignedColours; ++i) {
            for (int j = i + 1; j < kSignedColours; ++j) {
                EXPECT_GT(outlineDifference(masks[i], masks[j]), 0.2)
                    << symbolFrameName(i + 1) << " and " << symbolFrameName(j + 1) << " at " << size;
            }
        }
    }
    // The target piece needs no sign: its star already tells it from every plain piece.
    EXPECT_EQ(mainLook(false).emblem, Emblem::Star);
    EXPECT_EQ(mainLook(true).emblem, Emblem::GoldStar);
    for (const Piece& piece : plainPieces()) EXPECT_EQ(piece.look.emblem, Emblem::None) << piece.name;
}

// Prints, per vision, the closest two pieces of one board without and with the signs. With them
// every pair must differ by far more than a just-noticeable difference.
TEST(ColourAid, ClosestPiecesUnderColourBlindnessWithAndWithoutSigns) {
    constexpr int kSize = 64;  // the low art density: the smaller, harder case
    constexpr double kClearlyApart = 10.0;
    std::printf("%-13s %-6s %-30s %8s   %-30s %8s\n", "vision", "board", "closest without signs", "dE2000",
                "closest with signs", "dE2000");
    for (const bool bonus : {false, true}) {
        const std::vector<Piece> pieces = boardPieces(bonus);
        std::vector<Cell> plain, signed_;
        for (const Piece& piece : pieces) {
            plain.push_back(renderCell(piece, false, kSize));
            signed_.push_back(renderCell(piece, true, kSize));
        }
        for (const Vision& vision : kVisions) {
            const Closest without = closestPair(pieces, plain, vision.m);
            const Closest with = closestPair(pieces, signed_, vision.m);
            std::printf("%-13s %-6s %-30s %8.2f   %-30s %8.2f\n", vision.name, bonus ? "bonus" : "plain",
                        without.pair.c_str(), without.difference, with.pair.c_str(), with.difference);
            EXPECT_GT(with.difference, without.difference) << vision.name;
            EXPECT_GT(with.difference, kClearlyApart) << vision.name << ": " << with.pair;
        }
    }
    // For a look: the pieces with their signs, one row per vision, in both densities.
    std::filesystem::create_directories(std::string(TACKLO_LOOK_DIR) + "/look/art");
    for (const int size : {128, 64}) {
        saveSheet(std::string(TACKLO_LOOK_DIR) + "/look/art/colour-signs-" + std::to_string(size) + ".png",
                  boardPieces(false), size);
    }
}
