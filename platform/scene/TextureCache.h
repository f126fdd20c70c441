// Textures loaded from image files, shared by name: loading the same file twice gives the same
// texture. The cache retains what it loaded until it is purged.
#pragma once

#include "platform/base/RefPtr.h"
#include "platform/scene/Texture2D.h"

#include <map>
#include <string>

class TextureCache {
public:
    [[nodiscard]] static TextureCache& instance();

    // `file` is found through the search paths (or is an absolute path). Null, with a logged
    // reason, when it is missing or not an image.
    Texture2D* addImage(const std::string& file);
    [[nodiscard]] Texture2D* getTextureForKey(const std::string& file) const;
    void removeTexture(Texture2D* texture);
    void removeAllTextures();
    [[nodiscard]] std::size_t size() const { return m_textures.size(); }

private:
    TextureCache() = default;

    std::map<std::string, RefPtr<Texture2D>> m_textures;  // by full path
};
