// The app layer's link to the engine layer's core.
#include "app/PlatformLink.h"

#include "app/Diagnostics.h"

namespace {

std::int64_t s_clockMicros = 0;
float s_visibleWidth = 720.0f;
float s_visibleHeight = 1280.0f;
float s_originX = 0.0f;
float s_originY = 0.0f;

}  // namespace

namespace PlatformLink {

std::int64_t clockMicros() {
    return s_clockMicros;
}

void setClockMicros(std::int64_t micros) {
    s_clockMicros = micros;
}

float visibleWidth() {
    return s_visibleWidth;
}

float visibleHeight() {
    return s_visibleHeight;
}

float visibleOriginX() {
    return s_originX;
}

float visibleOriginY() {
    return s_originY;
}

void setVisibleArea(float width, float height, float originX, float originY) {
    s_visibleWidth = width;
    s_visibleHeight = height;
    s_originX = originX;
    s_originY = originY;
}

bool addSpriteSheet(const std::string& plist) {
    message(plist.c_str(), "no sprite-frame cache for sheet ");
    return false;
}

}  // namespace PlatformLink
