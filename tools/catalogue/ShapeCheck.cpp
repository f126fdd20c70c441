// Shape lookup against the engine's shape table, on the group's own cells.
#include "tools/catalogue/ShapeCheck.h"

#include <set>
#include <utility>

#include "engine/data/ShapeTables.h"

namespace tacklo {
namespace {
constexpr unsigned char kOutside = '%';
constexpr unsigned char kEndOfTable = 0x1a;
}  // namespace

int classifyGroup(const GroupClass& group) {
    std::set<std::pair<int, int>> cells;
    for (size_t j = 0; j < group.rows.size(); ++j) cells.insert({group.rows[j], group.cols[j]});
    for (int s = 0; s < KShapeCount; ++s) {
        const unsigned char* pattern = KShapeList + s * KShapePatternSize;
        if (pattern[0] == kEndOfTable) break;
        std::vector<std::pair<int, int>> shape;
        for (int i = 0; i < KShapePatternSize; ++i) {
            if (pattern[i] != kOutside) shape.push_back({i / 5, i % 5});
        }
        if (shape.empty() || shape.size() > cells.size()) continue;
        // Lay the pattern so that its first cell sits on each group cell in turn.
        for (const auto& [r, c] : cells) {
            bool fits = true;
            for (const auto& [pr, pc] : shape) {
                fits = fits && cells.count({r + pr - shape[0].first, c + pc - shape[0].second});
            }
            if (fits) return s;
        }
    }
    return -1;
}

bool drawnWhole(const GroupClass& group) {
    const int s = classifyGroup(group);
    if (s < 0) return false;
    int count = 0;
    for (int i = 0; i < KShapePatternSize; ++i) count += KShapeList[s * KShapePatternSize + i] != kOutside;
    return count == static_cast<int>(group.rows.size());
}

}  // namespace tacklo
