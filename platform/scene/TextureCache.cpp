// The texture cache, reading files through the file utilities.
#include "platform/scene/TextureCache.h"

#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"

TextureCache& TextureCache::instance() {
    static TextureCache* s_cache = new TextureCache();
    return *s_cache;
}

Texture2D* TextureCache::addImage(const std::string& file) {
    const std::string path = FileUtils::instance().fullPathForFilename(file);
    if (path.empty()) {
        Log::error("image %s not found", file.c_str());
        return nullptr;
    }
    if (auto it = m_textures.find(path); it != m_textures.end()) {
        return it->second.get();
    }
    std::vector<std::uint8_t> bytes;
    if (!FileUtils::instance().getData(path, bytes)) {
        Log::error("image %s cannot be read", path.c_str());
        return nullptr;
    }
    Texture2D* texture = Texture2D::createFromImageData(bytes, path);
    if (texture) {
        m_textures[path] = texture;
    }
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& file) const {
    const std::string path = FileUtils::instance().fullPathForFilename(file);
    auto it = m_textures.find(path);
    return it == m_textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    std::erase_if(m_textures, [texture](const auto& entry) { return entry.second.get() == texture; });
}

void TextureCache::removeAllTextures() {
    m_textures.clear();
}
