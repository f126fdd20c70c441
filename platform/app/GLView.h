// The view: the frame (the window's drawable or the offscreen surface, in pixels), the design
// resolution the game lays itself out in and the policy that fits it into the frame, the visible
// part of the design area, and the device's dots per inch.
#pragma once

#include "platform/base/Ref.h"
#include "platform/base/Types.h"

#include <functional>
#include <string>

enum class ResolutionPolicy {
    EXACT_FIT,     // stretched to the frame, aspect ratio lost
    NO_BORDER,     // fills the frame, the overflowing edges are cut off
    SHOW_ALL,      // the whole design area, letter-boxed
    FIXED_HEIGHT,  // design height kept, design width follows the frame's aspect
    FIXED_WIDTH,   // design width kept, design height follows the frame's aspect
    UNKNOWN,       // no design resolution set: one design point per frame pixel
};

// Colour buffer and depth attributes asked for when a GL context is made.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
};

class GLView : public Ref {
public:
    static GLView* create(const std::string& name);

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    [[nodiscard]] static GLContextAttrs getGLContextAttrs();

    [[nodiscard]] const std::string& getName() const { return m_name; }

    // Setting the frame size asks the backend to resize its window (if it has one).
    void setFrameSize(float width, float height);
    [[nodiscard]] Size getFrameSize() const { return m_frame; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    [[nodiscard]] Size getDesignResolutionSize() const;
    [[nodiscard]] ResolutionPolicy getResolutionPolicy() const { return m_policy; }

    [[nodiscard]] Size getVisibleSize() const;
    [[nodiscard]] Vec2 getVisibleOrigin() const;
    [[nodiscard]] float getScaleX() const { return m_scaleX; }
    [[nodiscard]] float getScaleY() const { return m_scaleY; }
    // The part of the frame the design area covers, in frame pixels from the top-left corner.
    [[nodiscard]] Rect getViewportRect() const { return m_viewport; }

    // Frame pixels (origin top left, y down) to design coordinates and back.
    [[nodiscard]] Vec2 frameToDesign(Vec2 framePoint) const;
    [[nodiscard]] Vec2 designToFrame(Vec2 designPoint) const;

    void setDpi(float dpi) { m_dpi = dpi; }
    [[nodiscard]] float getDpi() const { return m_dpi; }

    // The backend's hook for frame-size requests (resizing its window).
    void setFrameSizeHandler(std::function<void(int, int)> handler) { m_frameSizeHandler = std::move(handler); }
    // The backend reports the frame size it really has, without calling the handler back.
    void updateFrameSize(float width, float height);

private:
    explicit GLView(std::string name) : m_name(std::move(name)) {}
    void recompute();

    std::string m_name;
    Size m_frame{720, 1280};
    Size m_design{720, 1280};
    Size m_effectiveDesign{720, 1280};
    ResolutionPolicy m_policy = ResolutionPolicy::UNKNOWN;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    Rect m_viewport{0, 0, 720, 1280};
    float m_dpi = 160.0f;
    std::function<void(int, int)> m_frameSizeHandler;
};
