// The app layer's link to the engine layer's core.
#include "app/PlatformLink.h"

#include "platform/app/Director.h"
#include "platform/scene/SpriteFrameCache.h"

namespace PlatformLink {

std::int64_t clockMicros() {
    return Director::instance().getClock().nowMicros();
}

float visibleWidth() {
    return Director::instance().getVisibleSize().width;
}

float visibleHeight() {
    return Director::instance().getVisibleSize().height;
}

float visibleOriginX() {
    return Director::instance().getVisibleOrigin().x;
}

float visibleOriginY() {
    return Director::instance().getVisibleOrigin().y;
}

bool addSpriteSheet(const std::string& plist) {
    return SpriteFrameCache::instance().addSpriteFramesWithFile(plist);
}

}  // namespace PlatformLink
