// The fixed class list and key layout of a join-free puzzle.
#include "tools/solver/FlatSearch.h"

namespace tacklo::detail {
namespace {

struct Shape {
    std::vector<int> rows, cols;  // relative to the first cell
    int kind = 0;
    bool operator==(const Shape&) const = default;
};

// Whether the shape with its first cell at (row, col) lies on the board.
bool placementFits(const FlatLayout& l, const Shape& s, int row, int col) {
    for (size_t j = 0; j < s.rows.size(); ++j) {
        const int r = row + s.rows[j], c = col + s.cols[j];
        if (r < 0 || c < 0 || r >= l.height || c >= l.width) return false;
    }
    return true;
}

int bitsFor(int values) {
    int b = 1;
    while ((1 << b) < values) ++b;
    return b;
}

void fillMoves(FlatLayout& l, const Shape& s, FlatClass& fc) {
    const int dr[4] = {0, 0, 1, -1}, dc[4] = {-1, 1, 0, 0};
    for (size_t j = 0; j < s.rows.size(); ++j) {
        const int o = s.rows[j] * l.width + s.cols[j];
        fc.offsets.push(o);
        fc.mask |= 1ull << o;
    }
    for (int d = 0; d < 4; ++d) {
        for (size_t j = 0; j < s.rows.size(); ++j) {
            bool inside = false;
            for (size_t k = 0; k < s.rows.size(); ++k) {
                inside = inside || (s.rows[k] == s.rows[j] + dr[d] && s.cols[k] == s.cols[j] + dc[d]);
            }
            if (!inside) fc.lead[d].push((s.rows[j] + dr[d]) * l.width + s.cols[j] + dc[d]);
        }
        for (int a = 0; a < l.cells; ++a) {
            const int r = a / l.width, c = a % l.width;
            if (placementFits(l, s, r, c) && placementFits(l, s, r + dr[d], c + dc[d])) fc.valid[d] |= 1ull << a;
        }
    }
}

}  // namespace

bool buildFlatLayout(const Puzzle& p, FlatLayout& l) {
    if (p.cellCount() > 64) return false;
    l = FlatLayout{};
    l.width = p.width;
    l.height = p.height;
    l.cells = p.cellCount();
    l.all = l.cells == 64 ? ~0ull : (1ull << l.cells) - 1;
    l.pieceClass.fill(-1);
    std::array<uint64_t, Puzzle::kMaxPiece + 1> cells{};
    for (int i = 0; i < l.cells; ++i) {
        if (p.cells[i] != 0 && p.cells[i] != Puzzle::kWall) cells[p.cells[i]] |= 1ull << i;
    }
    std::vector<Shape> shapes;
    std::vector<int> counts;
    for (int piece = 1; piece <= Puzzle::kMaxPiece; ++piece) {
        if (!cells[piece]) continue;
        if (__builtin_popcountll(cells[piece]) > OffsetList::kMax) return false;
        Shape s;
        s.kind = kindOf(p, piece);
        const int a = lowBit(cells[piece]);
        for (uint64_t b = cells[piece]; b; b &= b - 1) {
            const int i = lowBit(b);
            s.rows.push_back(i / l.width - a / l.width);
            s.cols.push_back(i % l.width - a % l.width);
        }
        size_t c = 0;
        while (c < shapes.size() && !(shapes[c] == s)) ++c;
        if (c == shapes.size()) {
            shapes.push_back(s);
            counts.push_back(0);
        }
        ++counts[c];
        l.pieceClass[piece] = static_cast<int>(c);
    }
    int pos = 0;
    for (size_t c = 0; c < shapes.size(); ++c) {
        FlatClass fc;
        fc.classId = static_cast<int>(c);
        fc.single = counts[c] == 1;
        fc.fieldBits = fc.single ? bitsFor(l.cells) : l.cells;
        fc.fieldPos = pos;
        pos += fc.fieldBits;
        fillMoves(l, shapes[c], fc);
        l.classes.push_back(fc);
        GroupClass info;
        info.rows = shapes[c].rows;
        info.cols = shapes[c].cols;
        info.kind = shapes[c].kind;
        l.info.push_back(info);
    }
    l.bits = pos;
    for (const TargetCell& t : p.targets) {
        if (t.piece == 0) {
            l.emptyReq |= 1ull << t.cell;
        } else if (l.pieceClass[t.piece] < 0) {
            l.unreachableTarget = true;
        }
    }
    for (int piece = 1; piece <= Puzzle::kMaxPiece; ++piece) {
        if (l.pieceClass[piece] < 0 || kindOf(p, piece) < GroupClass::kTargetBase) continue;
        uint64_t want = 0;
        for (const TargetCell& t : p.targets) {
            if (t.piece == piece) want |= 1ull << t.cell;
        }
        FlatClass& fc = l.classes[l.pieceClass[piece]];
        fc.target = true;
        for (int a = 0; a < l.cells; ++a) {
            if (placementFits(l, shapes[l.pieceClass[piece]], a / l.width, a % l.width) && ((fc.mask << a) & want) == want) {
                fc.goalAnchors |= 1ull << a;
            }
        }
    }
    return true;
}

}  // namespace tacklo::detail
