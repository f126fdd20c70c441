// The game's sound effects, each synthesised from a recipe of tones, noise and filters.
#pragma once

#include "Wave.h"

#include <optional>
#include <string>
#include <vector>

class EffectMaker {
public:
    // The effect of that name as a mono one-shot wave, or nothing for an unknown name.
    [[nodiscard]] static std::optional<Wave> make(const std::string& name);
    [[nodiscard]] static std::vector<std::string> names();
};
