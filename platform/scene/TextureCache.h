// Textures loaded from image files, shared by name: loading the same file twice gives the same
// texture. The cache retains what it loaded until it is purged. Several files can be read and
// decoded at once on worker threads ahead of addImage, which then only makes the textures, each
// as soon as its picture is ready.
#pragma once

#include "platform/base/RefPtr.h"
#include "platform/scene/Texture2D.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class WorkerPool;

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

    // Starts reading and decoding the files side by side on worker threads and returns at once.
    // addImage on one of them then waits for its picture, if need be, and only makes the texture;
    // what is loaded, and every error, stays as if addImage did all the work. Files already
    // loaded or not found are left alone. The decoded pictures wait until addImage takes them or
    // discardPreloaded() (which waits for the decoding to end) lets them go.
    void preloadImages(const std::vector<std::string>& files);
    void discardPreloaded();
    // Pictures decoded or being decoded and not yet taken.
    [[nodiscard]] std::size_t preloadedCount() const;

private:
    // A file's bytes read and decoded, or why they could not be read.
    struct LoadedImage {
        bool read = false;
        DecodedImage image;
    };

    TextureCache();
    ~TextureCache();
    static LoadedImage loadImage(const std::string& path);
    Texture2D* makeTexture(const std::string& path, const LoadedImage& loaded);
    // Waits for the path's picture if it is being decoded; false when it was not preloaded.
    bool takePreloaded(const std::string& path, LoadedImage& out);

    std::map<std::string, RefPtr<Texture2D>> m_textures;  // by full path
    // Shared with the decoding threads, under m_preloadMutex: pictures decoded and not yet
    // taken, and the paths still being decoded.
    mutable std::mutex m_preloadMutex;
    std::condition_variable m_preloadReady;
    std::map<std::string, LoadedImage> m_preloaded;
    std::set<std::string> m_decoding;
    std::unique_ptr<WorkerPool> m_workers;
};
