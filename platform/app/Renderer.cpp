// Scene drawing on SDL_RenderGeometry: one batched call per run of quads on the same texture.
#include "platform/app/Renderer.h"

#include "platform/app/GLView.h"
#include "platform/app/SoftwareRasterizer.h"
#include "platform/app/WorkerPool.h"
#include "platform/base/RefPtr.h"
#include "platform/scene/Node.h"
#include "platform/scene/Texture2D.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

namespace {

Renderer* s_current = nullptr;

// Below this many pixels a frame is painted on one thread; splitting costs more than it saves.
constexpr int kParallelPixels = 256 * 256;
constexpr unsigned kMaxWorkers = 7;

// Bands a frame is painted in. A band small enough to stay in a core's cache while all its
// sprites are painted saves trips to memory, even on one thread. With several threads, bands
// take different times (sprites crowd some rows) and a thread that finishes early takes the next
// one: several bands per thread keep the last one short, so that no thread is left waiting long
// for another. Thinner bands would repeat the setup of every quad they cut for little gain.
constexpr int kCacheBandPixels = 96 * 1024;
constexpr unsigned kBandsPerThread = 8;
constexpr int kMinBandRows = 16;

unsigned bandCount(int rows, int pixels, unsigned threads) {
    const unsigned forCache = static_cast<unsigned>(pixels / kCacheBandPixels);
    const unsigned forThreads = threads > 1 && pixels >= kParallelPixels ? threads * kBandsPerThread : 1;
    const unsigned most = static_cast<unsigned>(std::max(1, rows / kMinBandRows));
    return std::clamp(std::max(forCache, forThreads), 1u, most);
}

// Cores this process may run on (a CI runner may pin it to fewer than the machine has).
unsigned usableCores() {
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
    }
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

// A quad or a filled rectangle waiting to be painted by the built-in rasteriser.
struct SoftCommand {
    RefPtr<Texture2D> texture;  // null for a filled rectangle
    Vec2 corners[4];
    Vec2 uv[4];
    Rect rect;
    Color4B color;
    int minY = 0;
    int maxY = 0;
    ClipRect clip;  // the target's clip when the command was given
};

}  // namespace

struct Renderer::Impl {
    struct Target {
        Texture2D* texture = nullptr;
        AffineTransform projection;
        PixelBuffer buffer;
        ClipRect clip;
    };
    struct Command {
        float globalZ;
        Node* node;
        AffineTransform world;
        Color4B color;
    };

    Renderer* owner = nullptr;
    SDL_Renderer* sdl = nullptr;
    // The built-in rasteriser: the frame surface, the buffer drawn into now and its clip.
    SDL_Surface* frame = nullptr;
    PixelBuffer buffer;
    ClipRect clip;
    std::vector<SoftCommand> pending;
    std::unique_ptr<WorkerPool> workers;

    void paint(const SoftCommand& c, const ClipRect& band) const;
    // Whether c paints over every pixel of the band, so that nothing before it shows there.
    [[nodiscard]] bool hides(const SoftCommand& c, const ClipRect& band) const;
    // The first pending command that shows in the band: a full-screen background spares the
    // clear and everything else beneath it.
    [[nodiscard]] std::size_t firstShown(const ClipRect& band) const;
    void paintPending();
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

Renderer::Renderer(SDL_Surface* frame) : m_impl(std::make_unique<Impl>()) {
    m_impl->owner = this;
    m_impl->frame = frame;
    const unsigned cores = usableCores();
    m_impl->workers = std::make_unique<WorkerPool>(std::min(cores - 1, kMaxWorkers));
    s_current = this;
}

void Renderer::Impl::paint(const SoftCommand& c, const ClipRect& rows) const {
    ClipRect band = c.clip;
    band.y0 = std::max(band.y0, rows.y0);
    band.y1 = std::min(band.y1, rows.y1);
    if (c.maxY <= band.y0 || c.minY >= band.y1 || band.x0 >= band.x1) {
        return;
    }
    if (c.texture) {
        SoftwareRasterizer::drawQuad(buffer, band, c.texture->softwarePixels(), c.texture->getPixelsWide(),
                                     c.texture->getPixelsHigh(), c.texture->isOpaque(), c.corners, c.uv, c.color);
    } else {
        SoftwareRasterizer::fillRect(buffer, band, c.rect, c.color);
    }
}

bool Renderer::Impl::hides(const SoftCommand& c, const ClipRect& band) const {
    // An opaque texture at full opacity writes its pixels whatever was under them.
    if (!c.texture || !c.texture->isOpaque() || c.color.a != 255) {
        return false;
    }
    if (c.clip.x0 > band.x0 || c.clip.y0 > band.y0 || c.clip.x1 < band.x1 || c.clip.y1 < band.y1 ||
        c.minY > band.y0 || c.maxY < band.y1) {
        return false;
    }
    return SoftwareRasterizer::quadCovers(band, c.texture->getPixelsWide(), c.texture->getPixelsHigh(), c.corners,
                                          c.uv);
}

std::size_t Renderer::Impl::firstShown(const ClipRect& band) const {
    for (std::size_t i = pending.size(); i-- > 1;) {
        if (hides(pending[i], band)) {
            return i;
        }
    }
    return 0;
}

void Renderer::Impl::paintPending() {
    if (pending.empty() || !buffer.pixels) {
        pending.clear();
        return;
    }
    const int rows = buffer.height;
    const int pixels = rows * buffer.width;
    const unsigned parts = bandCount(rows, pixels, workers->parallelism());
    // Horizontal bands: every pixel belongs to one band, and each band paints the commands in
    // order, so the picture is the same as painting them one by one.
    workers->run(parts, [this, rows, parts](unsigned part) {
        ClipRect band{0, 0, buffer.width, 0};
        band.y0 = static_cast<int>(static_cast<long>(rows) * part / parts);
        band.y1 = static_cast<int>(static_cast<long>(rows) * (part + 1) / parts);
        for (std::size_t i = firstShown(band); i < pending.size(); ++i) {
            paint(pending[i], band);
        }
    });
    pending.clear();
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

bool Renderer::isSoftware() const {
    return m_impl->frame != nullptr;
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
    m_impl->targets.clear();
    m_impl->pending.clear();
    if (isSoftware()) {
        SDL_Surface* f = m_impl->frame;
        m_impl->buffer = PixelBuffer{static_cast<std::uint32_t*>(f->pixels), std::min(outW, f->w), std::min(outH, f->h),
                                     f->pitch / 4, true};
        // Cleared as the frame's first command, so that the bands clear in parallel too.
        SoftCommand clear;
        clear.rect = Rect(0, 0, static_cast<float>(m_impl->buffer.width), static_cast<float>(m_impl->buffer.height));
        clear.color = Color4B(0, 0, 0, 255);
        clear.minY = 0;
        clear.maxY = m_impl->buffer.height;
        clear.clip = ClipRect{0, 0, m_impl->buffer.width, m_impl->buffer.height};
        m_impl->pending.push_back(std::move(clear));
    } else {
        SDL_SetRenderTarget(m_impl->sdl, nullptr);
        SDL_RenderSetClipRect(m_impl->sdl, nullptr);
        SDL_SetRenderDrawColor(m_impl->sdl, 0, 0, 0, 255);
        SDL_RenderClear(m_impl->sdl);
    }

    const Size frame = view.getFrameSize();
    const float kx = frame.width > 0 ? static_cast<float>(outW) / frame.width : 1.0f;
    const float ky = frame.height > 0 ? static_cast<float>(outH) / frame.height : 1.0f;
    const Rect vp = view.getViewportRect();
    m_impl->projection = AffineTransform::scaling(kx, ky) *
                         AffineTransform{view.getScaleX(), 0, 0, -view.getScaleY(), vp.origin.x, vp.origin.y + vp.size.height};
    // Letter-boxing: nothing is drawn outside the design area.
    const SDL_Rect clip{static_cast<int>(vp.origin.x * kx), static_cast<int>(vp.origin.y * ky),
                        static_cast<int>(vp.size.width * kx + 0.5f), static_cast<int>(vp.size.height * ky + 0.5f)};
    if (isSoftware()) {
        const PixelBuffer& b = m_impl->buffer;
        m_impl->clip = ClipRect{std::max(0, clip.x), std::max(0, clip.y), std::min(b.width, clip.x + clip.w),
                                std::min(b.height, clip.y + clip.h)};
    } else {
        SDL_RenderSetClipRect(m_impl->sdl, &clip);
    }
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
    if (!isSoftware()) {
        SDL_RenderSetClipRect(m_impl->sdl, nullptr);
    }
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
    const bool usable = texture && (isSoftware() ? texture->softwarePixels() != nullptr : texture->sdlTexture() != nullptr);
    if (!usable || points.width <= 0 || points.height <= 0) {
        return false;
    }
    flush();
    m_impl->targets.push_back({texture, m_impl->projection, m_impl->buffer, m_impl->clip});
    const float sx = static_cast<float>(texture->getPixelsWide()) / points.width;
    const float sy = static_cast<float>(texture->getPixelsHigh()) / points.height;
    m_impl->projection = AffineTransform{sx, 0, 0, -sy, 0, static_cast<float>(texture->getPixelsHigh())};
    if (isSoftware()) {
        const int w = texture->getPixelsWide();
        const int h = texture->getPixelsHigh();
        m_impl->buffer = PixelBuffer{texture->softwarePixels(), w, h, w, false};
        m_impl->clip = ClipRect{0, 0, w, h};
    } else {
        SDL_SetRenderTarget(m_impl->sdl, texture->sdlTexture());
        SDL_RenderSetClipRect(m_impl->sdl, nullptr);
    }
    return true;
}

void Renderer::popTarget() {
    if (m_impl->targets.empty()) {
        return;
    }
    flush();
    const Impl::Target previous = m_impl->targets.back();
    m_impl->targets.pop_back();
    m_impl->projection = previous.projection;
    if (isSoftware()) {
        m_impl->buffer = previous.buffer;
        m_impl->clip = previous.clip;
        return;
    }
    SDL_Texture* next = m_impl->targets.empty() ? nullptr : m_impl->targets.back().texture->sdlTexture();
    SDL_SetRenderTarget(m_impl->sdl, next);
}

void Renderer::clearTarget(Color4B color) {
    flush();
    if (isSoftware()) {
        if (m_impl->buffer.pixels) {
            SoftwareRasterizer::clear(m_impl->buffer, color);
        }
        return;
    }
    SDL_SetRenderDrawColor(m_impl->sdl, color.r, color.g, color.b, color.a);
    SDL_RenderClear(m_impl->sdl);
}

void Renderer::drawQuad(const Texture2D* texture, const Vec2 corners[4], const Vec2 uv[4], Color4B color,
                        bool turnedUV) {
    if (isSoftware()) {
        if (texture && texture->softwarePixels() && m_impl->buffer.pixels && color.a != 0) {
            SoftCommand c;
            c.texture = const_cast<Texture2D*>(texture);  // held, never changed
            float minY = corners[0].y;
            float maxY = corners[0].y;
            for (int i = 0; i < 4; ++i) {
                c.corners[i] = corners[i];
                c.uv[i] = uv[i];
                minY = std::min(minY, corners[i].y);
                maxY = std::max(maxY, corners[i].y);
            }
            c.color = color;
            c.minY = static_cast<int>(std::floor(minY));
            c.maxY = static_cast<int>(std::ceil(maxY));
            c.clip = m_impl->clip;
            m_impl->pending.push_back(std::move(c));
            ++m_impl->stats.quads;
        }
        return;
    }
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
    if (isSoftware()) {
        SoftCommand c;
        c.rect = pixels;
        c.color = color;
        c.minY = static_cast<int>(std::floor(pixels.minY()));
        c.maxY = static_cast<int>(std::ceil(pixels.maxY()));
        c.clip = m_impl->clip;
        m_impl->pending.push_back(std::move(c));
        return;
    }
    flush();
    SDL_SetRenderDrawBlendMode(m_impl->sdl, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_impl->sdl, color.r, color.g, color.b, color.a);
    const SDL_FRect r{pixels.origin.x, pixels.origin.y, pixels.size.width, pixels.size.height};
    SDL_RenderFillRectF(m_impl->sdl, &r);
}

void Renderer::flush() {
    if (isSoftware()) {
        if (!m_impl->pending.empty()) {
            ++m_impl->stats.drawCalls;
            m_impl->paintPending();
        }
        return;
    }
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
