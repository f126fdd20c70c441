// The sprite-frame cache: named frames from loaded sprite sheets (`<folder>/sheet.plist` and the
// texture it names). Loading a sheet that was loaded before does nothing; a frame name that
// comes again replaces the earlier frame. The cache retains its frames (and so their textures)
// until they are removed. Several sheets can be loaded in one call, their pictures decoded side
// by side.
#pragma once

#include "platform/base/RefPtr.h"
#include "platform/scene/SpriteFrame.h"
#include "platform/scene/SpriteSheetParser.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class SpriteFrameCache {
public:
    [[nodiscard]] static SpriteFrameCache& instance();

    // `plist` is found through the search paths. False, with the reason in lastError() and in
    // the log, when the sheet is missing or malformed or its texture cannot be loaded; then no
    // frame of it is added.
    [[nodiscard]] bool addSpriteFramesWithFile(const std::string& plist);
    // Loads the sheets in the order given, exactly as addSpriteFramesWithFile would one after
    // another, but with all their pictures read and decoded side by side first. It stops at the
    // first sheet that cannot be loaded, with its reason in lastError(): the sheets before it
    // are loaded, it and those after are not. Returns how many sheets, from the first, loaded.
    [[nodiscard]] std::size_t addSpriteFramesWithFiles(const std::vector<std::string>& plists);
    [[nodiscard]] bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    void removeSpriteFramesFromFile(const std::string& plist);

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when no such frame is loaded.
    [[nodiscard]] SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeAllSpriteFrames();
    [[nodiscard]] std::size_t size() const { return m_frames.size(); }
    [[nodiscard]] const std::string& lastError() const { return m_lastError; }

private:
    // A sheet file read and parsed, not yet added; or why it cannot be.
    struct ReadSheet {
        std::string path;  // the full path, or the name asked for when it was not found
        SheetData data;
        std::string texturePath;  // empty when the sheet was loaded before
        std::string error;
        bool usable = false;
    };

    SpriteFrameCache() = default;
    bool fail(const std::string& path, const std::string& reason);
    [[nodiscard]] ReadSheet readSheet(const std::string& plist) const;
    bool addReadSheet(const ReadSheet& sheet);

    std::map<std::string, RefPtr<SpriteFrame>> m_frames;
    std::map<std::string, std::set<std::string>> m_sheets;  // full plist path -> its frame names
    std::string m_lastError;
};
