// Textures loaded from image files, shared by name: loading the same file twice gives the same
// texture. The cache retains what it loaded until it is purged. Several files can be read and
// decoded at once on worker threads ahead of addImage, which then only makes the textures.
#pragma once

#include "platform/base/RefPtr.h"
#include "platform/scene/Texture2D.h"

#include <map>
#include <memory>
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

    // Reads and decodes the files side by side, so that addImage on them afterwards only makes
    // the textures; what is loaded, and every error, stays as if addImage did all the work.
    // Files already loaded or not found are left alone. The decoded pictures wait until addImage
    // takes them or discardPreloaded() lets them go.
    void preloadImages(const std::vector<std::string>& files);
    void discardPreloaded();
    [[nodiscard]] std::size_t preloadedCount() const { return m_preloaded.size(); }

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

    std::map<std::string, RefPtr<Texture2D>> m_textures;  // by full path
    std::map<std::string, LoadedImage> m_preloaded;       // by full path
    std::unique_ptr<WorkerPool> m_workers;
};
