// Textures on the current SDL renderer, with a registry so that the renderer can drop them all.
#include "platform/scene/Texture2D.h"

#include "platform/app/Renderer.h"
#include "platform/base/Log.h"
#include "platform/scene/PngDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace {

std::unordered_set<Texture2D*>& liveTextures() {
    static std::unordered_set<Texture2D*> s_live;
    return s_live;
}

SDL_Renderer* currentSdl() {
    Renderer* renderer = Renderer::current();
    return renderer ? renderer->sdl() : nullptr;
}

bool softwareRendering() {
    Renderer* renderer = Renderer::current();
    return renderer && renderer->isSoftware();
}

void prepare(SDL_Texture* texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
}

}  // namespace

Texture2D::Texture2D(SDL_Texture* texture, int w, int h, bool target)
    : m_texture(texture), m_width(w), m_height(h), m_target(target) {
    liveTextures().insert(this);
}

Texture2D::~Texture2D() {
    liveTextures().erase(this);
    if (m_texture) {
        SDL_DestroyTexture(m_texture);
    }
}

DecodedImage::~DecodedImage() {
    if (m_surface) {
        SDL_FreeSurface(m_surface);
    }
}

DecodedImage::DecodedImage(DecodedImage&& other) noexcept
    : m_surface(std::exchange(other.m_surface, nullptr)), m_error(std::move(other.m_error)) {}

DecodedImage& DecodedImage::operator=(DecodedImage&& other) noexcept {
    if (this != &other) {
        if (m_surface) {
            SDL_FreeSurface(m_surface);
        }
        m_surface = std::exchange(other.m_surface, nullptr);
        m_error = std::move(other.m_error);
    }
    return *this;
}

void DecodedImage::prepareDecoders() {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_TIF | IMG_INIT_WEBP);
}

DecodedImage DecodedImage::decode(const std::vector<std::uint8_t>& bytes, const std::string& nameForErrors) {
    DecodedImage image;
    if (bytes.empty()) {
        image.m_error = "image " + nameForErrors + " is empty";
        return image;
    }
    image.m_surface = PngDecoder::decodeRgba8(bytes);
    if (image.m_surface) {
        return image;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    image.m_surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!image.m_surface) {
        // SDL keeps its error text per thread, so this is the reason for this picture.
        image.m_error = "image " + nameForErrors + " cannot be decoded: " + IMG_GetError();
    }
    return image;
}

Texture2D* Texture2D::createFromImageData(const std::vector<std::uint8_t>& bytes, const std::string& nameForErrors) {
    return createFromDecodedImage(DecodedImage::decode(bytes, nameForErrors), nameForErrors);
}

Texture2D* Texture2D::createFromDecodedImage(const DecodedImage& image, const std::string& nameForErrors) {
    if (!image.isValid()) {
        Log::error("%s", image.error().c_str());
        return nullptr;
    }
    Texture2D* texture = createFromSurface(image.surface());
    if (!texture) {
        Log::error("image %s cannot be made a texture: %s", nameForErrors.c_str(), SDL_GetError());
    }
    return texture;
}

Texture2D* Texture2D::createFromSurface(SDL_Surface* surface) {
    if (surface && softwareRendering()) {
        // A surface already in the texture's byte order (every label's is) is read as it is.
        const bool ready = surface->format->format == SDL_PIXELFORMAT_ABGR8888;
        SDL_Surface* rgba = ready ? surface : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
        if (!rgba) {
            return nullptr;
        }
        auto* result = new Texture2D(nullptr, rgba->w, rgba->h, false);
        result->m_pixels.reserve(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h));
        for (int y = 0; y < rgba->h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(rgba->pixels) +
                                                                     static_cast<std::ptrdiff_t>(y) * rgba->pitch);
            result->m_pixels.insert(result->m_pixels.end(), row, row + rgba->w);
        }
        result->m_opaque = std::all_of(result->m_pixels.begin(), result->m_pixels.end(),
                                       [](std::uint32_t p) { return (p >> 24) == 255; });
        if (!ready) SDL_FreeSurface(rgba);
        result->autorelease();
        return result;
    }
    SDL_Renderer* sdl = currentSdl();
    if (!sdl || !surface) {
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl, surface);
    if (!texture) {
        return nullptr;
    }
    prepare(texture);
    auto* result = new Texture2D(texture, surface->w, surface->h, false);
    result->autorelease();
    return result;
}

Texture2D* Texture2D::createWhite(int side) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        return nullptr;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
    Texture2D* texture = createFromSurface(surface);
    SDL_FreeSurface(surface);
    return texture;
}

Texture2D* Texture2D::createRenderTarget(int pixelsWide, int pixelsHigh) {
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        return nullptr;
    }
    if (softwareRendering()) {
        auto* result = new Texture2D(nullptr, pixelsWide, pixelsHigh, true);
        result->m_pixels.assign(static_cast<std::size_t>(pixelsWide) * static_cast<std::size_t>(pixelsHigh), 0u);
        result->autorelease();
        return result;
    }
    SDL_Renderer* sdl = currentSdl();
    if (!sdl) {
        return nullptr;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, pixelsWide, pixelsHigh);
    if (!texture) {
        Log::error("render texture %dx%d cannot be made: %s", pixelsWide, pixelsHigh, SDL_GetError());
        return nullptr;
    }
    prepare(texture);
    auto* result = new Texture2D(texture, pixelsWide, pixelsHigh, true);
    result->autorelease();
    return result;
}

bool Texture2D::readPixels(std::vector<Color4B>& out) const {
    out.clear();
    if (!m_pixels.empty()) {
        out.resize(m_pixels.size());
        for (std::size_t i = 0; i < m_pixels.size(); ++i) {
            const std::uint32_t p = m_pixels[i];
            out[i] = Color4B(p & 0xff, (p >> 8) & 0xff, (p >> 16) & 0xff, p >> 24);
        }
        return true;
    }
    SDL_Renderer* sdl = currentSdl();
    if (!sdl || !m_texture || !m_target) {
        return false;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(sdl);
    SDL_SetRenderTarget(sdl, m_texture);
    out.resize(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height));
    // ABGR8888 packs bytes as R, G, B, A in memory on little-endian machines, like Color4B.
    const int rc = SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ABGR8888, out.data(), m_width * 4);
    SDL_SetRenderTarget(sdl, previous);
    if (rc != 0) {
        out.clear();
        return false;
    }
    return true;
}

void Texture2D::keepShadowCopy() {
    if (!m_pixels.empty()) {
        return;  // memory textures never lose their contents
    }
    if (!readPixels(m_shadow)) {
        m_shadow.clear();
    }
}

void Texture2D::restoreFromShadowCopy() {
    if (m_texture && !m_shadow.empty()) {
        // A target texture cannot be updated directly on every renderer; drawing a temporary
        // static copy into it works everywhere.
        SDL_Renderer* sdl = currentSdl();
        SDL_Texture* copy = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, m_width, m_height);
        if (!copy) {
            return;
        }
        SDL_UpdateTexture(copy, nullptr, m_shadow.data(), m_width * 4);
        SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_NONE);
        SDL_Texture* previous = SDL_GetRenderTarget(sdl);
        SDL_SetRenderTarget(sdl, m_texture);
        SDL_RenderCopy(sdl, copy, nullptr, nullptr);
        SDL_SetRenderTarget(sdl, previous);
        SDL_DestroyTexture(copy);
    }
}

void Texture2D::releaseAllDeviceTextures() {
    for (Texture2D* texture : liveTextures()) {
        if (texture->m_texture) {
            SDL_DestroyTexture(texture->m_texture);
            texture->m_texture = nullptr;
        }
    }
}

void Texture2D::restoreAllRenderTargets() {
    for (Texture2D* texture : liveTextures()) {
        if (texture->m_target) {
            texture->restoreFromShadowCopy();
        }
    }
}
