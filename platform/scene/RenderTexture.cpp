// Render textures on SDL target textures.
#include "platform/scene/RenderTexture.h"

#include "platform/app/Director.h"
#include "platform/app/Renderer.h"
#include "platform/base/Log.h"
#include "platform/scene/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

// Builds a node whose child sprite shows an offscreen target, and switches the renderer to that
// target while m_drawing is set. begin() pushes the target and end() pops it, then has the texture
// keep a shadow copy, so calls come in pairs around the drawing. init() sizes and clears the
// target before the sprite is made. create() hands back an autoreleased object, which the caller
// must retain or add to a parent to keep.
RenderTexture* RenderTexture::create(int width, int height) {
    if (width <= 0 || height <= 0 || !Renderer::current()) {
        return nullptr;
    }
    auto* rt = new (std::nothrow) RenderTexture();
    if (!rt) {
        return nullptr;
    }
    rt->m_width = width;
    rt->m_height = height;
    if (!rt->init()) {
        delete rt;
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

bool RenderTexture::init() {
    const float scale = Director::instance().getContentScaleFactor();
    // Rounded to whole pixels, at least one a side: 3 units at scale 1.5 give 4.5 and so 5 pixels,
    // while 1 unit at 0.25 would round to 0.
    const int pw = std::max(1, static_cast<int>(std::lround(m_width * scale)));
    const int ph = std::max(1, static_cast<int>(std::lround(m_height * scale)));
    m_texture = Texture2D::createRenderTarget(pw, ph);
    if (!m_texture) {
        return false;
    }
    setAnchorPoint({0, 0});
    // Must come before clear(), whose begin() passes the content size to pushTarget().
    setContentSize(Size(static_cast<float>(m_width), static_cast<float>(m_height)));
    clear(0, 0, 0, 0);
    m_sprite = Sprite::createWithTexture(m_texture.get());
    m_sprite->setAnchorPoint({0, 0});
    addChild(m_sprite);
    return true;
}

void RenderTexture::begin() {
    Renderer* renderer = Renderer::current();
    if (!renderer || m_drawing) {
        return;
    }
    // Stays false when the push fails, so that end() pops only what was pushed.
    m_drawing = renderer->pushTarget(m_texture.get(), getContentSize());
}

void RenderTexture::beginWithClear(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    begin();
    if (m_drawing) {
        Renderer::current()->clearTarget(Color4B(r, g, b, a));
    }
}

void RenderTexture::end() {
    if (!m_drawing) {
        return;
    }
    m_drawing = false;
    Renderer::current()->popTarget();
    m_texture->keepShadowCopy();
}

// Inside an open begin() it clears the current target and leaves it open; otherwise it opens and
// closes its own pair.
void RenderTexture::clear(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    const bool wasDrawing = m_drawing;
    if (!wasDrawing) {
        begin();
    }
    if (m_drawing) {
        Renderer::current()->clearTarget(Color4B(r, g, b, a));
    }
    if (!wasDrawing) {
        end();
    }
}

bool RenderTexture::readPixels(std::vector<Color4B>& out) const {
    return m_texture && m_texture->readPixels(out);
}

bool RenderTexture::saveToFile(const std::string& path) const {
    std::vector<Color4B> pixels;
    if (!readPixels(pixels)) {
        return false;
    }
    // The surface borrows the memory of `pixels`, so the vector must outlive it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), m_texture->getPixelsWide(),
                                                        m_texture->getPixelsHigh(), 32, m_texture->getPixelsWide() * 4,
                                                        SDL_PIXELFORMAT_ABGR8888);
    const bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (s) {
        SDL_FreeSurface(s);
    }
    if (!ok) {
        Log::error("cannot save %s: %s", path.c_str(), IMG_GetError());
    }
    return ok;
}
