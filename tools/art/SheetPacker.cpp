// Shelf packing of sprite-sheet frames.
#include "SheetPacker.h"

#include <algorithm>
#include <numeric>

namespace {

// One packing at a given texture width; false when an item is wider than the texture.
bool packAtWidth(const std::vector<PackSize>& items, const std::vector<int>& order, int padding, int width,
                 PackResult& out) {
    out.places.assign(items.size(), {});
    int x = padding, y = padding, shelf = 0;
    for (const int i : order) {
        const PackSize s = items[i];
        if (s.width + 2 * padding > width) return false;
        if (x + s.width + padding > width) {
            y += shelf + padding;
            x = padding;
            shelf = 0;
        }
        out.places[i] = {x, y};
        x += s.width + padding;
        shelf = std::max(shelf, s.height);
    }
    out.width = width;
    out.height = y + shelf + padding;
    return true;
}

}  // namespace

bool packShelves(const std::vector<PackSize>& items, int padding, int maxSide, PackResult& out) {
    std::vector<int> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    // tallest first keeps shelves full; ties broken by width, then input order, for stable output
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (items[a].height != items[b].height) return items[a].height > items[b].height;
        return items[a].width > items[b].width;
    });
    // power-of-two widths, and the narrowest width that fits the widest frame
    std::vector<int> widths;
    int widest = 0;
    for (const PackSize& s : items) widest = std::max(widest, s.width);
    for (int w = 16; w <= maxSide; w *= 2) widths.push_back(w);
    widths.push_back(std::min(maxSide, widest + 2 * padding));
    bool found = false;
    long long bestArea = 0;
    int bestSide = 0;
    for (const int width : widths) {
        PackResult trial;
        if (!packAtWidth(items, order, padding, width, trial) || trial.height > maxSide) continue;
        // the smallest bounding square first (textures stay close to square), then the least area
        const long long area = static_cast<long long>(trial.width) * trial.height;
        const int side = std::max(trial.width, trial.height);
        if (!found || side < bestSide || (side == bestSide && area < bestArea)) {
            out = trial;
            bestArea = area;
            bestSide = side;
            found = true;
        }
    }
    return found;
}
