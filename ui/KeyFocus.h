// Menus from the keyboard and the gamepad: Tab / Shift+Tab step a focus ring through a screen's
// buttons in reading order (top row first, left to right), the arrow keys step to the nearest
// button that way, and Enter or Space presses the focused one the way a tap would. Nothing is
// focused until the first such key, so a player who only touches never sees the ring.
#pragma once

#include "platform/base/RefPtr.h"
#include "platform/events/KeyCode.h"
#include "platform/scene/MenuItem.h"
#include "ui/FocusRing.h"

#include <vector>

class Menu;
class Node;

class KeyFocus {
public:
    // Acts on `key` for `menu`, with the ring drawn on `ringParent`; true when the key was one
    // of focus's own and was used (the caller then stops it from reaching screens below).
    bool handleKey(KeyCode key, bool shift, Menu* menu, Node* ringParent);
    // The screen was wiped: the ring and the button went with it.
    void forget();
    // Marks `item` (null: nothing) with the ring in `colour`, without the keys: how the mouse
    // shows the button under the pointer.
    void point(MenuItem* item, Node* ringParent, Color3B colour);
    [[nodiscard]] MenuItem* focused() const { return m_item.get(); }

    // The box `item` covers, in the coordinates of `parent`.
    [[nodiscard]] static Rect boxIn(const MenuItem* item, const Node* parent);
    // The buttons of `menu` a player can press now, in reading order.
    [[nodiscard]] static std::vector<MenuItem*> pressable(Menu* menu);

private:
    void focus(MenuItem* item, Node* ringParent, Color3B colour = FocusRing::kFocusColour);
    [[nodiscard]] MenuItem* step(const std::vector<MenuItem*>& items, KeyCode key, bool shift) const;

    RefPtr<MenuItem> m_item;
    RefPtr<FocusRing> m_ring;
};
