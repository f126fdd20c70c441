// Medal pictures, plain or with the colour-blind aid's marks.
#include "ui/MedalFrames.h"

#include "platform/scene/SpriteFrameCache.h"
#include "progress/LevelInfo.h"
#include "progress/State.h"

std::string withMedalMarks(const std::string& frame) {
    if (!g_state || g_state->m_colourSymbols == 0) return frame;
    const std::string marked = frame + kMedalMarkSuffix;
    return SpriteFrameCache::instance().getSpriteFrameByName(marked) ? marked : frame;
}

std::string medalFrame(int medal, bool perfect, int pixels) {
    const char* metal = nullptr;
    switch (medal) {
    case MEDAL_BRONZE: metal = "bronze"; break;
    case MEDAL_SILVER: metal = "silver"; break;
    case MEDAL_GOLD: metal = perfect ? "pgold" : "gold"; break;
    default: return "";
    }
    return withMedalMarks(std::string("medal-") + metal + "-" + std::to_string(pixels));
}
