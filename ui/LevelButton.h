// A level picker icon: a menu item showing a picture drawn into a render texture, which
// scrolls with the picker's spring from the y it was placed at.
#pragma once

#include "platform/scene/MenuItem.h"

class RenderTexture;

class LevelButton : public MenuItemSprite {
public:
    // Centred on the screen's width; its callback does nothing until the picker sets one.
    // Null without an icon.
    [[nodiscard]] static LevelButton* create(RenderTexture* icon);

    void setInitialY(float y) { m_initialY = y; }
    // Scrolled by p: the spring's position moves every icon down by p.
    void updateY(float p) { setPositionY(m_initialY - p); }

    float m_initialY = 0.0f;
    // The picker's bookkeeping for the icon.
    bool m_available = true;
    bool m_bonus = false;
    int m_number = 0;  // the puzzle's number within its set, from 0
    float m_opacityFactor = 1.0f;
};
