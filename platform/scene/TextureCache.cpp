// The texture cache, reading files through the file utilities.
#include "platform/scene/TextureCache.h"

#include "platform/app/WorkerPool.h"
#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"

#include <algorithm>

namespace {

// Decoding is bound by memory and the inflater; more threads than this gain little at start-up.
constexpr unsigned kMaxDecoders = 8;

}  // namespace

TextureCache& TextureCache::instance() {
    static TextureCache* s_cache = new TextureCache();
    return *s_cache;
}

TextureCache::TextureCache() = default;
TextureCache::~TextureCache() = default;

TextureCache::LoadedImage TextureCache::loadImage(const std::string& path) {
    LoadedImage loaded;
    std::vector<std::uint8_t> bytes;
    loaded.read = FileUtils::instance().getData(path, bytes);
    if (loaded.read) {
        loaded.image = DecodedImage::decode(bytes, path);
    }
    return loaded;
}

Texture2D* TextureCache::makeTexture(const std::string& path, const LoadedImage& loaded) {
    if (!loaded.read) {
        Log::error("image %s cannot be read", path.c_str());
        return nullptr;
    }
    Texture2D* texture = Texture2D::createFromDecodedImage(loaded.image, path);
    if (texture) {
        m_textures[path] = texture;
    }
    return texture;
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
    if (auto preloaded = m_preloaded.extract(path)) {
        return makeTexture(path, preloaded.mapped());
    }
    return makeTexture(path, loadImage(path));
}

void TextureCache::preloadImages(const std::vector<std::string>& files) {
    std::vector<std::string> paths;
    for (const std::string& file : files) {
        const std::string path = FileUtils::instance().fullPathForFilename(file);
        const bool known = m_textures.count(path) || m_preloaded.count(path);
        if (!path.empty() && !known && std::find(paths.begin(), paths.end(), path) == paths.end()) {
            paths.push_back(path);
        }
    }
    if (paths.empty()) {
        return;
    }
    if (!m_workers) {
        m_workers = std::make_unique<WorkerPool>(std::min(WorkerPool::usableCores() - 1, kMaxDecoders - 1));
    }
    DecodedImage::prepareDecoders();
    std::vector<LoadedImage> loaded(paths.size());
    m_workers->run(static_cast<unsigned>(paths.size()), [&](unsigned i) { loaded[i] = loadImage(paths[i]); });
    for (std::size_t i = 0; i < paths.size(); ++i) {
        m_preloaded[paths[i]] = std::move(loaded[i]);
    }
}

void TextureCache::discardPreloaded() {
    m_preloaded.clear();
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
    m_preloaded.clear();
}
