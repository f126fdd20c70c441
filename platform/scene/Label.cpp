// Label layout (line breaks, alignment, shrink to fit) and rasterisation on SDL_ttf.
#include "platform/scene/Label.h"

#include "platform/app/Director.h"
#include "platform/app/GLView.h"
#include "platform/app/Renderer.h"
#include "platform/base/Log.h"
#include "platform/scene/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

unsigned s_totalRasters = 0;

int textWidth(TTF_Font* font, const std::string& text) {
    int w = 0;
    int h = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) {
        return 0;
    }
    return w;
}

// Length in bytes of the UTF-8 sequence starting with `lead`.
std::size_t utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xe) return 3;
    if ((lead >> 3) == 0x1e) return 4;
    return 1;  // a stray continuation byte stands alone
}

struct Layout {
    std::vector<std::string> lines;
    std::vector<int> widths;  // of each line, pixels
    int width = 0;            // widest line, pixels
    bool brokeWord = false;   // a word had to be split to fit the width
};

// The width of a piece of text in pixels: a font's own, or a prediction of another size's.
using Measure = std::function<int(const std::string&)>;

// Splits a word that is wider than the line into pieces that fit, at character boundaries.
void breakWord(const Measure& textWidth, const std::string& word, int maxWidth, Layout& out, std::string& line) {
    out.brokeWord = true;
    std::string piece;
    for (std::size_t i = 0; i < word.size();) {
        const std::size_t n = std::min(utf8Length(static_cast<unsigned char>(word[i])), word.size() - i);
        const std::string next = piece + word.substr(i, n);
        if (!piece.empty() && textWidth(next) > maxWidth) {
            out.lines.push_back(piece);
            piece = word.substr(i, n);
        } else {
            piece = next;
        }
        i += n;
    }
    line = piece;
}

void wrapParagraph(const Measure& textWidth, const std::string& paragraph, int maxWidth, Layout& out) {
    std::string line;
    std::size_t pos = 0;
    while (pos <= paragraph.size()) {
        std::size_t space = paragraph.find(' ', pos);
        if (space == std::string::npos) {
            space = paragraph.size();
        }
        const std::string word = paragraph.substr(pos, space - pos);
        pos = space + 1;
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (textWidth(candidate) <= maxWidth) {
            line = candidate;
            continue;
        }
        if (!line.empty()) {
            out.lines.push_back(line);
            line.clear();
        }
        if (textWidth(word) > maxWidth) {
            breakWord(textWidth, word, maxWidth, out, line);
        } else {
            line = word;
        }
    }
    out.lines.push_back(line);
}

Layout layOutText(const Measure& textWidth, const std::string& text, int wrapWidth) {
    Layout out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        const std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (wrapWidth > 0) {
            wrapParagraph(textWidth, paragraph, wrapWidth, out);
        } else {
            out.lines.push_back(paragraph);
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    for (const std::string& line : out.lines) {
        out.widths.push_back(textWidth(line));
        out.width = std::max(out.width, out.widths.back());
    }
    return out;
}

Layout layOutText(TTF_Font* font, const std::string& text, int wrapWidth) {
    return layOutText([font](const std::string& piece) { return textWidth(font, piece); }, text, wrapWidth);
}

// A straight-alpha colour as four bytes.
struct Rgba {
    std::uint8_t r, g, b, a;
};

// Straight-alpha "over" of `top` onto `under`, in integers (alphas 0..255). The common cases are
// settled before any division: a transparent top leaves `under`, and a top that is opaque or lies
// on nothing replaces it, which covers nearly every pixel of a line of text.
Rgba over(Rgba top, Rgba under) {
    if (top.a == 0) return under;
    if (top.a == 255 || under.a == 0) return top;
    const int below = under.a * (255 - top.a);  // under's weight, times 255
    const int total = top.a * 255 + below;      // the result's alpha, times 255
    const int half = total / 2;
    auto mix = [&](int t, int u) { return static_cast<std::uint8_t>((t * top.a * 255 + u * below + half) / total); };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b),
            static_cast<std::uint8_t>((total + 127) / 255)};
}

std::uint8_t* pixelAt(SDL_Surface* s, int x, int y) {
    return static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch + x * 4;
}

Rgba readPixel(const std::uint8_t* p) {
    return {p[0], p[1], p[2], p[3]};
}

void writePixel(std::uint8_t* p, Rgba c) {
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

// The largest size from 1 to `top` that `fits` (1 when none does), by bisection on the sizes,
// which assumes that a size fits when a larger one does. With a `first` guess, the guess and
// its neighbour (above when it fits, below when not) are tried first: a guess that is right or
// one size off settles it in two tries.
int largestFitting(int top, const std::function<bool(int)>& fits, int first = 0) {
    int lo = 1;
    int hi = top;
    int best = 1;
    auto tryAt = [&](int size) {
        if (fits(size)) {
            best = std::max(best, size);
            lo = size + 1;
        } else {
            hi = size - 1;
        }
    };
    if (first >= lo && first <= hi) {
        tryAt(first);
        const int neighbour = lo > first ? first + 1 : first - 1;
        if (neighbour >= lo && neighbour <= hi) tryAt(neighbour);
    }
    while (lo <= hi) tryAt((lo + hi) / 2);
    return best;
}

// Straight-alpha "over" of a rendered line onto the block at (x, y). The block is ABGR8888
// (bytes R,G,B,A); the line comes in whatever 32-bit format SDL_ttf made, read through its masks,
// so that it needs no converted copy. SDL's own blit would leave colours multiplied by alpha on a
// transparent destination, which shows as dark fringes once the texture is blended again.
void blendOver(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
    const SDL_PixelFormat* f = src->format;
    for (int sy = 0; sy < src->h; ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= dst->h) continue;
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(src->pixels) +
                                                                 static_cast<std::ptrdiff_t>(sy) * src->pitch);
        for (int sx = std::max(0, -x); sx < std::min(src->w, dst->w - x); ++sx) {
            const std::uint32_t v = row[sx];
            const Rgba top{static_cast<std::uint8_t>((v & f->Rmask) >> f->Rshift),
                           static_cast<std::uint8_t>((v & f->Gmask) >> f->Gshift),
                           static_cast<std::uint8_t>((v & f->Bmask) >> f->Bshift),
                           static_cast<std::uint8_t>((v & f->Amask) >> f->Ashift)};
            if (top.a == 0) continue;
            std::uint8_t* d = pixelAt(dst, x + sx, dy);
            writePixel(d, over(top, readPixel(d)));
        }
    }
}

// The line's glyphs in the fill colour, as SDL_ttf renders them: 32 bits a pixel with alpha.
SDL_Surface* renderLine(TTF_Font* font, const std::string& line, Color4B color) {
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{color.r, color.g, color.b, color.a});
    if (!rendered || rendered->format->BytesPerPixel == 4) return rendered;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    return converted;
}

// The squared distance along its row from each pixel to the nearest pixel at least half covered
// by the glyphs, `far` where that is `reach` or more: the first half of the distance to the
// glyphs, which outlineUnderFill finishes within the reach above and below.
std::vector<std::uint16_t> squaredDistanceAlongRows(SDL_Surface* fill, int reach, int far) {
    const int w = fill->w;
    const int h = fill->h;
    std::vector<std::uint16_t> along(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        std::uint16_t* row = along.data() + static_cast<std::ptrdiff_t>(y) * w;
        const std::uint8_t* p = pixelAt(fill, 0, y);
        int run = reach;
        for (int x = 0; x < w; ++x) {
            run = p[4 * x + 3] >= 128 ? 0 : std::min(reach, run + 1);
            row[x] = static_cast<std::uint16_t>(run);
        }
        run = reach;
        for (int x = w - 1; x >= 0; --x) {
            run = row[x] == 0 ? 0 : std::min(reach, run + 1);
            const int d = std::min<int>(row[x], run);
            row[x] = static_cast<std::uint16_t>(d < reach ? d * d : far);
        }
    }
    return along;
}

// best[x] = min(best[x], row[x] + step) along a row, eight pixels at a time where SSE2 is there.
// Every value stays below 2^15 (see outlineUnderFill), so the signed minimum is the right one.
void takeNearer(std::uint16_t* best, const std::uint16_t* row, int w, std::uint16_t step) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i add = _mm_set1_epi16(static_cast<short>(step));
    for (; x + 8 <= w; x += 8) {
        const __m128i near = _mm_loadu_si128(reinterpret_cast<const __m128i*>(best + x));
        const __m128i here = _mm_add_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)), add);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(best + x), _mm_min_epi16(near, here));
    }
#endif
    for (; x < w; ++x) best[x] = std::min(best[x], static_cast<std::uint16_t>(row[x] + step));
}

// Puts the outline under the fill already in `block`: every pixel within `width` of the glyphs
// takes the outline colour, with a one-pixel soft edge, and the fill is blended over it. One
// stroke around the whole text, so neighbouring letters' outlines join without seams. The
// squared distance to the glyphs is exact up to the stroke's reach: each row's distance along
// it, then the nearest of those within the reach above and below, taken a whole row at a time.
void outlineUnderFill(SDL_Surface* block, int width, Color4B color) {
    // The glyphs' edge lies about half a pixel beyond the centres of their covered pixels, so
    // the stroke reaches one pixel further than its width; nothing beyond that is covered. The
    // reach is held where two squared distances still add up to less than 2^15.
    const int reach = std::min(width + 1, 127);
    const int far = reach * reach + 1;
    const std::vector<std::uint16_t> along = squaredDistanceAlongRows(block, reach + 1, far);
    // The outline's alpha at each squared distance, 0..255.
    std::vector<std::uint8_t> coverOf(static_cast<std::size_t>(far) + 1);
    for (int d = 0; d <= far; ++d) {
        const float cover = std::clamp(static_cast<float>(reach) - std::sqrt(static_cast<float>(d)), 0.0f, 1.0f);
        coverOf[static_cast<std::size_t>(d)] = static_cast<std::uint8_t>(cover * color.a + 0.5f);
    }
    const int w = block->w;
    const int h = block->h;
    std::vector<std::uint16_t> nearest(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        std::fill(nearest.begin(), nearest.end(), static_cast<std::uint16_t>(far));
        for (int dy = std::max(-reach, -y); dy <= std::min(reach, h - 1 - y); ++dy) {
            takeNearer(nearest.data(), along.data() + static_cast<std::ptrdiff_t>(y + dy) * w, w,
                       static_cast<std::uint16_t>(dy * dy));
        }
        const std::uint16_t* best = nearest.data();
        std::uint8_t* p = pixelAt(block, 0, y);
        for (int x = 0; x < w; ++x, p += 4) {
            const std::uint8_t cover = coverOf[std::min<std::size_t>(best[x], far)];
            if (cover == 0 || p[3] == 255) continue;
            const Rgba outline{color.r, color.g, color.b, cover};
            writePixel(p, p[3] == 0 ? outline : over(readPixel(p), outline));
        }
    }
}

float currentRasterScale() {
    const GLView* view = Director::instance().getOpenGLView();
    return view ? std::max(view->getScaleX(), view->getScaleY()) : 1.0f;
}

}  // namespace

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize, Size dimensions,
                            HAlign hAlign, VAlign vAlign) {
    if (!FontCache::instance().isUsable(fontFile)) {
        return nullptr;
    }
    Label* label = createNode<Label>();
    if (!label) {
        return nullptr;
    }
    label->m_text = text;
    label->m_font = fontFile;
    label->m_fontSize = fontSize;
    label->m_dimensions = dimensions;
    label->m_hAlign = hAlign;
    label->m_vAlign = vAlign;
    return label;
}

bool Label::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void Label::setString(const std::string& text) {
    if (text != m_text) {
        m_text = text;
        invalidate();
    }
}

bool Label::setFontFile(const std::string& fontFile) {
    if (!FontCache::instance().isUsable(fontFile)) {
        return false;
    }
    if (fontFile != m_font) {
        m_font = fontFile;
        invalidate();
    }
    return true;
}

void Label::setFontSize(float size) {
    if (size != m_fontSize && size > 0.0f) {
        m_fontSize = size;
        invalidate();
    }
}

float Label::getRenderedFontSize() const {
    layOutIfNeeded();
    return m_rasterScale > 0.0f ? static_cast<float>(m_usedPixelSize) / m_rasterScale : m_fontSize;
}

void Label::setTextColor(Color4B color) {
    if (!(color == m_textColor)) {
        m_textColor = color;
        invalidate();
    }
}

void Label::enableOutline(Color4B color, int width) {
    width = std::max(0, width);
    if (!(color == m_outlineColor) || width != m_outlineWidth) {
        m_outlineColor = color;
        m_outlineWidth = width;
        invalidate();
    }
}

void Label::setAlignment(HAlign h, VAlign v) {
    if (h != m_hAlign || v != m_vAlign) {
        m_hAlign = h;
        m_vAlign = v;
        invalidate();
    }
}

void Label::setDimensions(float width, float height) {
    const Size dims(std::max(0.0f, width), std::max(0.0f, height));
    if (!(dims == m_dimensions)) {
        m_dimensions = dims;
        invalidate();
    }
}

void Label::enableWrap(bool wrap) {
    if (wrap != m_wrap) {
        m_wrap = wrap;
        invalidate();
    }
}

void Label::setOverflow(Overflow overflow) {
    if (overflow != m_overflow) {
        m_overflow = overflow;
        invalidate();
    }
}

Size Label::getContentSize() const {
    layOutIfNeeded();
    return Node::getContentSize();
}

Rect Label::getTextBlock() const {
    layOutIfNeeded();
    return {m_blockOrigin.x, m_blockOrigin.y, m_blockSize.width, m_blockSize.height};
}

std::size_t Label::getStringNumLines() const {
    layOutIfNeeded();
    return m_lines.size();
}

unsigned Label::totalRasterCount() {
    return s_totalRasters;
}

void Label::layOutIfNeeded() const {
    if (m_dirty || m_rasterScale != currentRasterScale()) {
        // Layout is a cache of the settings; computing it does not change what the label is.
        const_cast<Label*>(this)->layOut();
    }
}

void Label::layOut() {
    m_dirty = false;
    m_rasterScale = currentRasterScale();
    m_texture.reset();
    m_lines.clear();
    const float scale = m_rasterScale;
    const int outline = m_outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(m_outlineWidth * scale))) : 0;
    const int boxW = static_cast<int>(std::floor(m_dimensions.width * scale));
    const int boxH = static_cast<int>(std::floor(m_dimensions.height * scale));
    const int wrapWidth = (m_wrap && boxW > 0) ? std::max(1, boxW - 2 * outline) : 0;

    int pixelSize = std::max(1, static_cast<int>(std::lround(m_fontSize * scale)));
    TTF_Font* font = FontCache::instance().font(m_font, pixelSize);
    Layout layout = font ? layOutText(font, m_text, wrapWidth) : Layout{};
    auto fitsIn = [&](int lineSkip, const Layout& l) {
        const int h = static_cast<int>(l.lines.size()) * lineSkip + 2 * outline;
        return !l.brokeWord && (boxW <= 0 || l.width + 2 * outline <= boxW) && (boxH <= 0 || h <= boxH);
    };
    if (font && m_overflow == Overflow::SHRINK && (boxW > 0 || boxH > 0) && !fitsIn(TTF_FontLineSkip(font), layout)) {
        // The largest size that fits, by bisection; 1 pixel if nothing does. Every size tried
        // loads its glyphs at that size, which on a screen just built costs more than all the
        // rest of the label, so the bisection is first run on this size's widths scaled down
        // (no glyphs to load) and only its answer and the size above are tried for real.
        const float lineSkip = static_cast<float>(TTF_FontLineSkip(font));
        const int predicted = largestFitting(pixelSize - 1, [&](int size) {
            const float k = static_cast<float>(size) / static_cast<float>(pixelSize);
            const Measure scaled = [font, k](const std::string& piece) {
                return static_cast<int>(std::ceil(static_cast<float>(textWidth(font, piece)) * k));
            };
            return fitsIn(static_cast<int>(std::ceil(lineSkip * k)), layOutText(scaled, m_text, wrapWidth));
        });
        auto fitsAt = [&](int size) {
            TTF_Font* f = FontCache::instance().font(m_font, size);
            return f && fitsIn(TTF_FontLineSkip(f), layOutText(f, m_text, wrapWidth));
        };
        pixelSize = largestFitting(pixelSize - 1, fitsAt, predicted);
        font = FontCache::instance().font(m_font, pixelSize);
        layout = font ? layOutText(font, m_text, wrapWidth) : Layout{};
    }
    m_usedPixelSize = pixelSize;
    m_lines = layout.lines;

    const int lineSkip = font ? TTF_FontLineSkip(font) : 0;
    const int blockW = layout.width + 2 * outline;
    const int blockH = static_cast<int>(m_lines.size()) * lineSkip + 2 * outline;
    const bool empty = layout.width == 0;
    m_blockSize = empty ? Size() : Size(blockW / scale, blockH / scale);
    const Size box(m_dimensions.width > 0 ? m_dimensions.width : m_blockSize.width,
                   m_dimensions.height > 0 ? m_dimensions.height : m_blockSize.height);
    const float fx = m_hAlign == HAlign::LEFT ? 0.0f : (m_hAlign == HAlign::CENTER ? 0.5f : 1.0f);
    const float fy = m_vAlign == VAlign::BOTTOM ? 0.0f : (m_vAlign == VAlign::CENTER ? 0.5f : 1.0f);
    m_blockOrigin = {(box.width - m_blockSize.width) * fx, (box.height - m_blockSize.height) * fy};
    Node::setContentSize(box);
    if (empty || !font) {
        return;
    }
    if (!Renderer::current()) {
        m_dirty = true;  // measured, but rasterised once a renderer exists
        return;
    }

    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, blockW, blockH, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!block) {
        return;
    }
    SDL_FillRect(block, nullptr, 0);
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].empty()) {
            continue;
        }
        const int x = static_cast<int>(std::lround((layout.width - layout.widths[i]) * fx));
        const int y = static_cast<int>(i) * lineSkip;
        if (SDL_Surface* fill = renderLine(font, m_lines[i], m_textColor)) {
            blendOver(block, fill, x + outline, y + outline);
            SDL_FreeSurface(fill);
        }
    }
    if (outline > 0) {
        outlineUnderFill(block, outline, m_outlineColor);
    }
    m_texture = Texture2D::createFromSurface(block);
    SDL_FreeSurface(block);
    ++m_rasterCount;
    ++s_totalRasters;
}

void Label::draw(Renderer& renderer, const AffineTransform& world, Color4B displayed) {
    layOutIfNeeded();
    if (!m_texture) {
        return;
    }
    const float x0 = m_blockOrigin.x;
    const float y0 = m_blockOrigin.y;
    const float x1 = x0 + m_blockSize.width;
    const float y1 = y0 + m_blockSize.height;
    const Vec2 corners[4] = {world.apply({x0, y0}), world.apply({x1, y0}), world.apply({x0, y1}), world.apply({x1, y1})};
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    renderer.drawQuad(m_texture.get(), corners, uv, displayed);
}
