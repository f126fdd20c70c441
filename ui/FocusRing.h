// The outline that shows where the keyboard or gamepad is: four bars around a box, drawn above
// everything on its screen, dark on the outside and light on the inside so that it reads on any
// background without covering what it surrounds.
#pragma once

#include "platform/base/RefPtr.h"
#include "platform/base/Types.h"
#include "platform/scene/Node.h"

#include <functional>

class Sprite;

class FocusRing : public Node {
public:
    // The colours of the ring's inner line: a focused button, and a piece taken to be moved.
    static constexpr Color3B kFocusColour{255, 236, 64};
    static constexpr Color3B kHeldColour{96, 255, 128};
    static constexpr Color3B kHoverColour{255, 255, 255};

    // Null when no renderer can make its texture.
    [[nodiscard]] static FocusRing* create();
    bool init() override;

    // Surrounds `box` (in the parent's coordinates) with a gap of a few pixels; shows the ring.
    void surround(const Rect& box);
    // Asks `where` every frame for the box to surround (in the parent's coordinates), so that the
    // ring moves with what it marks; the ring hides while it answers false.
    void track(std::function<bool(Rect&)> where);
    void update(float dt) override;
    void setInnerColour(Color3B colour);
    // The global z order the ring draws at, so that it stands above the pieces or buttons it
    // marks (they draw by global z) and below what must cover them.
    void setDrawOrder(float z);
    // The box the ring surrounds, as last given.
    [[nodiscard]] const Rect& box() const { return m_box; }

private:
    [[nodiscard]] Rect keptOnScreen(const Rect& ring) const;

    Sprite* m_outer[4] = {};
    Sprite* m_inner[4] = {};
    Rect m_box;
    std::function<bool(Rect&)> m_where;
};
