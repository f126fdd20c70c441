// The rim of text laid over pictures.
#include "ui/ReadableText.h"

#include "platform/scene/Label.h"

#include <algorithm>
#include <cmath>

namespace ReadableText {

void addRim(Label* label, Color4B colour) {
    if (!label) return;
    const int width = static_cast<int>(std::lround(kRimShare * label->getFontSize()));
    label->enableOutline(colour, std::max(kThinnestRim, width));
}

void fitWidth(Label* label, float room) {
    if (!label || room <= 0.0f) return;
    const float width = label->getContentSize().width;
    if (width > room) label->setFontSize(label->getFontSize() * room / width);
}

}  // namespace ReadableText
