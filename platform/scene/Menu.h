// A menu: the parent of menu items that takes touches for them. A touch that begins on an
// enabled, visible item (the front-most when they overlap) is claimed and swallowed; the item
// shows its selected image while the touch stays on it and fires when the touch ends on it.
// A touch on no item, or while the menu is disabled or hidden, is left for others.
// The menu sits at (0, 0) with the visible size, so item positions are screen positions.
#pragma once

#include "platform/base/RefPtr.h"
#include "platform/scene/Node.h"

#include <vector>

class EventListenerTouchOneByOne;
class MenuItem;

class Menu : public Node {
public:
    static Menu* create();
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    ~Menu() override;
    bool init() override;

    void setEnabled(bool enabled) { m_enabled = enabled; }
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    // The item a touch at `worldPoint` would press, or null.
    [[nodiscard]] MenuItem* itemForTouch(Vec2 worldPoint) const;
    [[nodiscard]] MenuItem* getSelectedItem() const { return m_selected.get(); }

    void onEnter() override;

private:
    bool touchBegan(Vec2 location);
    void touchMoved(Vec2 location);
    void touchEnded(Vec2 location);
    void touchCancelled();

    bool m_enabled = true;
    RefPtr<MenuItem> m_selected;
    RefPtr<EventListenerTouchOneByOne> m_listener;
};
