// Loading sprite sheets into the frame cache.
#include "platform/scene/SpriteFrameCache.h"

#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/TextureCache.h"

namespace {

// Loads sprite sheets in two steps and keeps their frames by name. readSheet() finds and parses a
// sheet without changing the cache, carrying any error in its result; addReadSheet() then loads
// the texture, checks the frames and stores them. m_sheets maps each loaded sheet's full path to
// its frame names, which is how a repeated load is recognised and how a removal knows what to
// erase. The batch load puts a picture preload between the two steps.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Swaps whatever follows the last dot: "ui/menu.plist" becomes "ui/menu.png".
std::string withPngExtension(const std::string& plistPath) {
    const std::size_t dot = plistPath.find_last_of('.');
    return (dot == std::string::npos ? plistPath : plistPath.substr(0, dot)) + ".png";
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    // Never deleted, so the cache is not torn down during static destruction at exit.
    static SpriteFrameCache* s_cache = new SpriteFrameCache();
    return *s_cache;
}

// Returns false so that a caller can record the error and leave in one statement.
bool SpriteFrameCache::fail(const std::string& path, const std::string& reason) {
    m_lastError = "sprite sheet " + path + ": " + reason;
    Log::error("%s", m_lastError.c_str());
    return false;
}

SpriteFrameCache::ReadSheet SpriteFrameCache::readSheet(const std::string& plist) const {
    ReadSheet sheet;
    sheet.path = FileUtils::instance().fullPathForFilename(plist);
    if (sheet.path.empty()) {
        sheet.path = plist;
        sheet.error = "not found in the search paths";
        return sheet;
    }
    // Loaded before: usable, with nothing to read (and no picture to decode).
    if (m_sheets.count(sheet.path)) {
        sheet.usable = true;
        return sheet;
    }
    std::string xml;
    if (!FileUtils::instance().getString(sheet.path, xml)) {
        sheet.error = "cannot be read";
        return sheet;
    }
    if (!SpriteSheetParser::parse(xml, sheet.data, sheet.error)) {
        return sheet;
    }
    sheet.usable = true;
    // A texture named by the sheet is taken relative to the sheet's own folder; without a name,
    // the picture beside the sheet is used.
    sheet.texturePath = sheet.data.textureFileName.empty() ? withPngExtension(sheet.path)
                                                          : folderOf(sheet.path) + sheet.data.textureFileName;
    return sheet;
}

bool SpriteFrameCache::addReadSheet(const ReadSheet& sheet) {
    // Loaded before it was read, or earlier in the same batch.
    if (m_sheets.count(sheet.path)) {
        return true;
    }
    if (!sheet.usable) {
        return fail(sheet.path, sheet.error);
    }
    Texture2D* texture = TextureCache::instance().addImage(sheet.texturePath);
    if (!texture) {
        return fail(sheet.path, "its texture " + sheet.texturePath + " cannot be loaded");
    }
    const float tw = static_cast<float>(texture->getPixelsWide());
    const float th = static_cast<float>(texture->getPixelsHigh());
    // Every frame is checked before any is stored, so a sheet that fails here adds nothing. A 30 x
    // 50 rotated picture at x = 480 reaches 530 and is refused in a texture 512 wide, though
    // upright it would end at 510.
    for (const SheetFrame& f : sheet.data.frames) {
        // A rotated picture occupies the rectangle's size turned by 90 degrees.
        const float w = f.rotated ? f.rect.size.height : f.rect.size.width;
        const float h = f.rotated ? f.rect.size.width : f.rect.size.height;
        if (f.rect.origin.x + w > tw || f.rect.origin.y + h > th) {
            return fail(sheet.path, "frame \"" + f.name + "\" lies outside its texture");
        }
    }
    // Creates the entry even for a sheet without frames, which marks it as loaded.
    auto& names = m_sheets[sheet.path];
    for (const SheetFrame& f : sheet.data.frames) {
        // A name already in the cache now gives the new frame; holders of the old one keep what
        // they retained.
        m_frames[f.name] = SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.sourceSize);
        names.insert(f.name);
    }
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addReadSheet(readSheet(plist));
}

std::size_t SpriteFrameCache::addSpriteFramesWithFiles(const std::vector<std::string>& plists) {
    std::vector<ReadSheet> sheets;
    std::vector<std::string> pictures;
    bool readable = true;
    for (const std::string& plist : plists) {
        sheets.push_back(readSheet(plist));
        // Nothing after a sheet that will fail gets loaded, so its picture need not be decoded.
        readable = readable && sheets.back().usable;
        // An already loaded sheet has an empty texture path and adds no picture. If the second of
        // three sheets is unusable, only the first one's picture is preloaded.
        if (readable && !sheets.back().texturePath.empty()) {
            pictures.push_back(sheets.back().texturePath);
        }
    }
    TextureCache& textures = TextureCache::instance();
    textures.preloadImages(pictures);
    std::size_t loaded = 0;
    // Adds in the given order and stops at the first failure, so the result is also the index of
    // the sheet that failed. Sheets added before it stay loaded.
    while (loaded < sheets.size() && addReadSheet(sheets[loaded])) {
        ++loaded;
    }
    // Runs after a failure too, dropping pictures preloaded for sheets that were never reached.
    textures.discardPreloaded();
    return loaded;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return m_sheets.count(FileUtils::instance().fullPathForFilename(plist)) != 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    // Looked up by resolved path, so the name must still resolve to the file it was loaded from.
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
    // A frame added this way belongs to no sheet; a null one is ignored and leaves the existing
    // entry alone.
    if (frame) {
        m_frames[name] = frame;
    }
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    // The sheet still counts as loaded, so adding it again does not bring this frame back until
    // the sheet has been removed.
    m_frames.erase(name);
}

void SpriteFrameCache::removeAllSpriteFrames() {
    m_frames.clear();
    // Cleared together with the frames: a path left here would make a later load report success
    // without adding anything.
    m_sheets.clear();
}
