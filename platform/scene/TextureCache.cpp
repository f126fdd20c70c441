// The texture cache, reading files through the file utilities.
#include "platform/scene/TextureCache.h"

#include "platform/app/WorkerPool.h"
#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"

#include <algorithm>

namespace {

// Decoding is bound by memory and the inflater; more threads than this gain little at start-up.
constexpr unsigned kMaxDecoders = 7;

}  // namespace

// The cache is created on first use and never deleted, so its textures are not destroyed during
// static destruction at exit.
TextureCache& TextureCache::instance() {
    static TextureCache* s_cache = new TextureCache();
    return *s_cache;
}

TextureCache::TextureCache() = default;
// Defined here, where WorkerPool is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
TextureCache::~TextureCache() = default;

// Runs on the worker threads as well as the caller's, so it touches no member of the cache and
// logs nothing itself; makeTexture reports the failure later.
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
        // Only successes are stored, so a file that failed is tried again at the next addImage.
        m_textures[path] = texture;
    }
    return texture;
}

// Looks among the finished textures first, then the preloaded pictures, and reads the file itself
// last. The full path is the key, so two names that resolve to one file share a texture.
Texture2D* TextureCache::addImage(const std::string& file) {
    const std::string path = FileUtils::instance().fullPathForFilename(file);
    if (path.empty()) {
        Log::error("image %s not found", file.c_str());
        return nullptr;
    }
    if (auto it = m_textures.find(path); it != m_textures.end()) {
        return it->second.get();
    }
    if (LoadedImage preloaded; takePreloaded(path, preloaded)) {
        return makeTexture(path, preloaded);
    }
    return makeTexture(path, loadImage(path));
}

bool TextureCache::takePreloaded(const std::string& path, LoadedImage& out) {
    std::unique_lock lock(m_preloadMutex);
    // Returns at once unless this path is still being decoded; the wait gives up the mutex so that
    // the worker can store its picture.
    m_preloadReady.wait(lock, [&] { return m_decoding.count(path) == 0; });
    // Extracting removes the entry, so a picture is taken once. A failed load is taken too, and
    // its error is then logged.
    auto preloaded = m_preloaded.extract(path);
    if (!preloaded) {
        return false;
    }
    out = std::move(preloaded.mapped());
    return true;
}

void TextureCache::preloadImages(const std::vector<std::string>& files) {
    // One batch at a time: the one before finishes first (its pictures stay until taken).
    if (m_workers) {
        // Done before the mutex is locked: the jobs need it to finish, so waiting while holding it
        // would deadlock.
        m_workers->finish();
    }
    std::vector<std::string> paths;
    std::unique_lock lock(m_preloadMutex);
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
    // Entered before the jobs start, so an addImage that follows at once waits for the picture and
    // does not decode it again.
    m_decoding.insert(paths.begin(), paths.end());
    lock.unlock();
    if (!m_workers) {
        // One core is left for the calling thread: 4 usable cores give 3 workers, 16 give the
        // limit of 7.
        m_workers = std::make_unique<WorkerPool>(std::min(WorkerPool::usableCores() - 1, kMaxDecoders));
    }
    DecodedImage::prepareDecoders();
    // The job holds its own copy of paths because it outlives this call.
    m_workers->start(static_cast<unsigned>(paths.size()), [this, paths](unsigned i) {
        LoadedImage loaded = loadImage(paths[i]);
        {
            // Both changes happen under one lock, so a waiter that sees the path gone from
            // m_decoding finds its picture in m_preloaded.
            std::lock_guard done(m_preloadMutex);
            m_preloaded[paths[i]] = std::move(loaded);
            m_decoding.erase(paths[i]);
        }
        // Wakes all waiters, since each may be waiting for a different path.
        m_preloadReady.notify_all();
    });
}

void TextureCache::discardPreloaded() {
    if (m_workers) {
        m_workers->finish();
    }
    std::lock_guard lock(m_preloadMutex);
    m_preloaded.clear();
}

std::size_t TextureCache::preloadedCount() const {
    std::lock_guard lock(m_preloadMutex);
    return m_preloaded.size() + m_decoding.size();
}

// Neither loads nor waits: a picture that is only preloaded gives null.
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
    discardPreloaded();
}
