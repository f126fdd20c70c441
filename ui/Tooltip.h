// The desktop's tooltip: a short text in a dark box beside the button under the mouse pointer
// (or under the keyboard focus), so that a button whose picture does not say what it does can
// tell a player who points at it. Kept whole on the screen and drawn above everything the
// screen shows.
#pragma once

#include "platform/base/RefPtr.h"
#include "platform/scene/Node.h"

#include <string>

class Label;
class MenuItem;

class Tooltip {
public:
    // Shows `text` beside `item`, on `parent` (the screen's layer); a null item or an empty text
    // hides it.
    void show(const MenuItem* item, const std::string& text, Node* parent);
    void hide();
    // The screen was wiped: the box went with it.
    void forget();
    [[nodiscard]] bool isShown() const;
    // The text as shown (null while hidden).
    [[nodiscard]] const Label* label() const;

private:
    void build(const std::string& text, Node* parent);
    void placeBeside(const MenuItem* item, Node* parent);

    RefPtr<Node> m_box;
    Label* m_label = nullptr;
    const MenuItem* m_item = nullptr;
};
