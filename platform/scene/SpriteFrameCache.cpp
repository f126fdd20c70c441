// Loading sprite sheets into the frame cache.
#include "platform/scene/SpriteFrameCache.h"

#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/SpriteSheetParser.h"
#include "platform/scene/TextureCache.h"

namespace {

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& plistPath) {
    const std::size_t dot = plistPath.find_last_of('.');
    return (dot == std::string::npos ? plistPath : plistPath.substr(0, dot)) + ".png";
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache* s_cache = new SpriteFrameCache();
    return *s_cache;
}

bool SpriteFrameCache::fail(const std::string& path, const std::string& reason) {
    m_lastError = "sprite sheet " + path + ": " + reason;
    Log::error("%s", m_lastError.c_str());
    return false;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    const std::string path = FileUtils::instance().fullPathForFilename(plist);
    if (path.empty()) {
        return fail(plist, "not found in the search paths");
    }
    if (m_sheets.count(path)) {
        return true;
    }
    std::string xml;
    if (!FileUtils::instance().getString(path, xml)) {
        return fail(path, "cannot be read");
    }
    SheetData sheet;
    std::string error;
    if (!SpriteSheetParser::parse(xml, sheet, error)) {
        return fail(path, error);
    }
    const std::string texturePath =
        sheet.textureFileName.empty() ? withPngExtension(path) : folderOf(path) + sheet.textureFileName;
    Texture2D* texture = TextureCache::instance().addImage(texturePath);
    if (!texture) {
        return fail(path, "its texture " + texturePath + " cannot be loaded");
    }
    const float tw = static_cast<float>(texture->getPixelsWide());
    const float th = static_cast<float>(texture->getPixelsHigh());
    for (const SheetFrame& f : sheet.frames) {
        // A rotated picture occupies the rectangle's size turned by 90 degrees.
        const float w = f.rotated ? f.rect.size.height : f.rect.size.width;
        const float h = f.rotated ? f.rect.size.width : f.rect.size.height;
        if (f.rect.origin.x + w > tw || f.rect.origin.y + h > th) {
            return fail(path, "frame \"" + f.name + "\" lies outside its texture");
        }
    }
    auto& names = m_sheets[path];
    for (const SheetFrame& f : sheet.frames) {
        m_frames[f.name] = SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.sourceSize);
        names.insert(f.name);
    }
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return m_sheets.count(FileUtils::instance().fullPathForFilename(plist)) != 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = m_sheets.find(FileUtils::instance().fullPathForFilename(plist));
    if (it == m_sheets.end()) {
        return;
    }
    for (const std::string& name : it->second) {
        m_frames.erase(name);
    }
    m_sheets.erase(it);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) {
        m_frames[name] = frame;
    }
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    m_frames.erase(name);
}

void SpriteFrameCache::removeAllSpriteFrames() {
    m_frames.clear();
    m_sheets.clear();
}
