// Scene drawing on SDL_RenderGeometry: one batched call per run of quads on the same texture.
#include "platform/app/Renderer.h"

#include "platform/app/GLView.h"
#include "platform/scene/Node.h"
#include "platform/scene/Texture2D.h"

#include <SDL.h>

#include <algorithm>

namespace {
Renderer* s_current = nullptr;
}  // namespace

struct Renderer::Impl {
    struct Target {
        Texture2D* texture = nullptr;
        AffineTransform projection;
    };
    struct Command {
        float globalZ;
        Node* node;
        AffineTransform world;
        Color4B color;
    };

    Renderer* owner = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    SDL_Texture* batchTexture = nullptr;
    AffineTransform projection;
    std::vector<Target> targets;
    std::vector<Command> commands;
    Stats stats;
    Size output;

    void collect(Node* node, const AffineTransform& parent, Color3B parentColor, std::uint8_t parentOpacity);
    void run(std::size_t first);
};

Renderer::Renderer(SDL_Renderer* sdl) : m_impl(std::make_unique<Impl>()) {
    m_impl->owner = this;
    m_impl->sdl = sdl;
    s_current = this;
}

Renderer::~Renderer() {
    Texture2D::releaseAllDeviceTextures();
    if (s_current == this) {
        s_current = nullptr;
    }
}

Renderer* Renderer::current() {
    return s_current;
}

SDL_Renderer* Renderer::sdl() const {
    return m_impl->sdl;
}

const Renderer::Stats& Renderer::frameStats() const {
    return m_impl->stats;
}

Size Renderer::outputSize() const {
    return m_impl->output;
}

void Renderer::beginFrame(const GLView& view, int outW, int outH) {
    m_impl->stats = {};
    m_impl->output = Size(static_cast<float>(outW), static_cast<float>(outH));
    SDL_SetRenderTarget(m_impl->sdl, nullptr);
    SDL_RenderSetClipRect(m_impl->sdl, nullptr);
    SDL_SetRenderDrawColor(m_impl->sdl, 0, 0, 0, 255);
    SDL_RenderClear(m_impl->sdl);

    const Size frame = view.getFrameSize();
    const float kx = frame.width > 0 ? static_cast<float>(outW) / frame.width : 1.0f;
    const float ky = frame.height > 0 ? static_cast<float>(outH) / frame.height : 1.0f;
    const Rect vp = view.getViewportRect();
    m_impl->projection = AffineTransform::scaling(kx, ky) *
                         AffineTransform{view.getScaleX(), 0, 0, -view.getScaleY(), vp.origin.x, vp.origin.y + vp.size.height};
    // Letter-boxing: nothing is drawn outside the design area.
    const SDL_Rect clip{static_cast<int>(vp.origin.x * kx), static_cast<int>(vp.origin.y * ky),
                        static_cast<int>(vp.size.width * kx + 0.5f), static_cast<int>(vp.size.height * ky + 0.5f)};
    SDL_RenderSetClipRect(m_impl->sdl, &clip);
}

void Renderer::renderScene(Node* root) {
    if (root) {
        const std::size_t first = m_impl->commands.size();
        m_impl->collect(root, m_impl->projection, Color3B::WHITE, 255);
        m_impl->run(first);
    }
}

void Renderer::endFrame() {
    flush();
    SDL_RenderSetClipRect(m_impl->sdl, nullptr);
}

void Renderer::visitSubtree(Node* node) {
    AffineTransform parent = m_impl->projection;
    Color3B color = Color3B::WHITE;
    std::uint8_t opacity = 255;
    if (Node* p = node->getParent()) {
        parent = parent * p->getNodeToWorldTransform();
        if (p->isCascadeColorEnabled()) {
            color = p->getDisplayedColor();
        }
        if (p->isCascadeOpacityEnabled()) {
            opacity = p->getDisplayedOpacity();
        }
    }
    const std::size_t first = m_impl->commands.size();
    m_impl->collect(node, parent, color, opacity);
    m_impl->run(first);
}

void Renderer::Impl::collect(Node* node, const AffineTransform& parent, Color3B parentColor,
                             std::uint8_t parentOpacity) {
    if (!node->isVisible()) {
        return;
    }
    ++stats.nodesVisited;
    const AffineTransform world = parent * node->getNodeToParentTransform();
    const std::uint8_t opacity = static_cast<std::uint8_t>(node->getOpacity() * parentOpacity / 255);
    const Color3B own = node->getColor();
    const Color3B color(static_cast<std::uint8_t>(own.r * parentColor.r / 255),
                        static_cast<std::uint8_t>(own.g * parentColor.g / 255),
                        static_cast<std::uint8_t>(own.b * parentColor.b / 255));
    const Color3B childColor = node->isCascadeColorEnabled() ? color : Color3B::WHITE;
    const std::uint8_t childOpacity = node->isCascadeOpacityEnabled() ? opacity : 255;

    node->sortChildrenIfNeeded();
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        collect(children[i], world, childColor, childOpacity);
    }
    if (node->drawsContent()) {
        commands.push_back({node->getGlobalZOrder(), node, world, Color4B(color, opacity)});
    }
    for (; i < children.size(); ++i) {
        collect(children[i], world, childColor, childOpacity);
    }
}

void Renderer::Impl::run(std::size_t first) {
    auto begin = commands.begin() + static_cast<std::ptrdiff_t>(first);
    std::stable_sort(begin, commands.end(), [](const Command& a, const Command& b) { return a.globalZ < b.globalZ; });
    // Drawing may visit subtrees again (a label rasterising does not, but a node may); work on
    // a copy so that nested runs do not disturb this one.
    std::vector<Command> batch(begin, commands.end());
    commands.resize(first);
    for (const Command& c : batch) {
        c.node->draw(*owner, c.world, c.color);
    }
}

bool Renderer::pushTarget(Texture2D* texture, Size points) {
    if (!texture || !texture->sdlTexture() || points.width <= 0 || points.height <= 0) {
        return false;
    }
    flush();
    m_impl->targets.push_back({texture, m_impl->projection});
    const float sx = static_cast<float>(texture->getPixelsWide()) / points.width;
    const float sy = static_cast<float>(texture->getPixelsHigh()) / points.height;
    m_impl->projection = AffineTransform{sx, 0, 0, -sy, 0, static_cast<float>(texture->getPixelsHigh())};
    SDL_SetRenderTarget(m_impl->sdl, texture->sdlTexture());
    SDL_RenderSetClipRect(m_impl->sdl, nullptr);
    return true;
}

void Renderer::popTarget() {
    if (m_impl->targets.empty()) {
        return;
    }
    flush();
    m_impl->projection = m_impl->targets.back().projection;
    m_impl->targets.pop_back();
    SDL_Texture* next = m_impl->targets.empty() ? nullptr : m_impl->targets.back().texture->sdlTexture();
    SDL_SetRenderTarget(m_impl->sdl, next);
}

void Renderer::clearTarget(Color4B color) {
    flush();
    SDL_SetRenderDrawColor(m_impl->sdl, color.r, color.g, color.b, color.a);
    SDL_RenderClear(m_impl->sdl);
}

void Renderer::drawQuad(const Texture2D* texture, const Vec2 corners[4], const Vec2 uv[4], Color4B color,
                        bool turnedUV) {
    SDL_Texture* sdlTexture = texture ? texture->sdlTexture() : nullptr;
    if (!sdlTexture || color.a == 0) {
        return;
    }
    if (sdlTexture != m_impl->batchTexture) {
        flush();
        m_impl->batchTexture = sdlTexture;
    }
    const int base = static_cast<int>(m_impl->vertices.size());
    const SDL_Color c{color.r, color.g, color.b, color.a};
    for (int i = 0; i < 4; ++i) {
        m_impl->vertices.push_back(SDL_Vertex{{corners[i].x, corners[i].y}, c, {uv[i].x, uv[i].y}});
    }
    if (turnedUV) {
        // Four triangles around the centre: no pair of them forms a rectangle.
        const Vec2 centre = (corners[0] + corners[3]) * 0.5f;
        const Vec2 centreUV = (uv[0] + uv[3]) * 0.5f;
        m_impl->vertices.push_back(SDL_Vertex{{centre.x, centre.y}, c, {centreUV.x, centreUV.y}});
        const int fan[12] = {0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0, 4};
        for (int q : fan) {
            m_impl->indices.push_back(base + q);
        }
    } else {
        // Two triangles (bl, br, tl) and (tl, br, tr).
        const int quad[6] = {0, 1, 2, 2, 1, 3};
        for (int q : quad) {
            m_impl->indices.push_back(base + q);
        }
    }
    ++m_impl->stats.quads;
}

void Renderer::fillRect(const Rect& pixels, Color4B color) {
    flush();
    SDL_SetRenderDrawBlendMode(m_impl->sdl, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_impl->sdl, color.r, color.g, color.b, color.a);
    const SDL_FRect r{pixels.origin.x, pixels.origin.y, pixels.size.width, pixels.size.height};
    SDL_RenderFillRectF(m_impl->sdl, &r);
}

void Renderer::flush() {
    if (m_impl->indices.empty()) {
        return;
    }
    SDL_RenderGeometry(m_impl->sdl, m_impl->batchTexture, m_impl->vertices.data(),
                       static_cast<int>(m_impl->vertices.size()), m_impl->indices.data(),
                       static_cast<int>(m_impl->indices.size()));
    ++m_impl->stats.drawCalls;
    m_impl->vertices.clear();
    m_impl->indices.clear();
    m_impl->batchTexture = nullptr;
}
