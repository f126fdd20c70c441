// Fitting the design area into the frame.
#include "platform/app/GLView.h"

#include <algorithm>
#include <cmath>

namespace {
// Works out how the design area maps onto the frame and converts points between the two. Changes
// of frame size, design size or policy go through recompute(), which derives the scales, effective
// design size and viewport that the other functions read. The context attributes are shared by all
// views and can be set before one exists.
GLContextAttrs s_contextAttrs;
}  // namespace

GLView* GLView::create(const std::string& name) {
    auto* view = new GLView(name);
    view->autorelease();
    return view;
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) {
    s_contextAttrs = attrs;
}

GLContextAttrs GLView::getGLContextAttrs() {
    return s_contextAttrs;
}

void GLView::setFrameSize(float width, float height) {
    if (width <= 0.0f || height <= 0.0f) {
        return;
    }
    // The new size is in place before the handler hears of it. updateFrameSize() on its own
    // changes the mapping without calling the handler.
    updateFrameSize(width, height);
    if (m_frameSizeHandler) {
        m_frameSizeHandler(static_cast<int>(width), static_cast<int>(height));
    }
}

void GLView::updateFrameSize(float width, float height) {
    if (width <= 0.0f || height <= 0.0f) {
        return;
    }
    m_frame = {width, height};
    recompute();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0.0f || height <= 0.0f) {
        return;
    }
    m_design = {width, height};
    m_policy = policy;
    recompute();
}

Size GLView::getDesignResolutionSize() const {
    return m_effectiveDesign;
}

void GLView::recompute() {
    Size design = m_policy == ResolutionPolicy::UNKNOWN ? m_frame : m_design;
    float sx = m_frame.width / design.width;
    float sy = m_frame.height / design.height;
    switch (m_policy) {
    case ResolutionPolicy::SHOW_ALL:
        // A 720 x 1280 design in a 1080 x 2400 frame has scales 1.5 and 1.875. The smaller gives a
        // 1080 x 1920 viewport with bars of 240 above and below.
        sx = sy = std::min(sx, sy);
        break;
    case ResolutionPolicy::NO_BORDER:
        sx = sy = std::max(sx, sy);
        break;
    case ResolutionPolicy::FIXED_HEIGHT:
        sx = sy;
        design.width = std::ceil(m_frame.width / sx);
        break;
    case ResolutionPolicy::FIXED_WIDTH:
        sy = sx;
        // The same sizes give a height of 2400 / 1.5 = 1600. Rounding up keeps the design from
        // falling short of the frame.
        design.height = std::ceil(m_frame.height / sy);
        break;
    case ResolutionPolicy::EXACT_FIT:
    case ResolutionPolicy::UNKNOWN:
        break;
    }
    m_effectiveDesign = design;
    m_scaleX = sx;
    m_scaleY = sy;
    const float vw = design.width * sx;
    const float vh = design.height * sy;
    m_viewport = Rect((m_frame.width - vw) * 0.5f, (m_frame.height - vh) * 0.5f, vw, vh);
}

Size GLView::getVisibleSize() const {
    if (m_policy == ResolutionPolicy::NO_BORDER) {
        // With the sizes above the scale is 1.875, so 576 of 720 units are visible, starting at x
        // = 72.
        return {m_frame.width / m_scaleX, m_frame.height / m_scaleY};
    }
    return m_effectiveDesign;
}

Vec2 GLView::getVisibleOrigin() const {
    if (m_policy == ResolutionPolicy::NO_BORDER) {
        const Size visible = getVisibleSize();
        return {(m_effectiveDesign.width - visible.width) * 0.5f, (m_effectiveDesign.height - visible.height) * 0.5f};
    }
    return {};
}

Vec2 GLView::frameToDesign(Vec2 p) const {
    // Frame y grows downwards and design y upwards, so y is measured from the viewport's bottom
    // edge.
    return {(p.x - m_viewport.origin.x) / m_scaleX, (m_viewport.origin.y + m_viewport.size.height - p.y) / m_scaleY};
}

Vec2 GLView::designToFrame(Vec2 p) const {
    return {m_viewport.origin.x + p.x * m_scaleX, m_viewport.origin.y + m_viewport.size.height - p.y * m_scaleY};
}
