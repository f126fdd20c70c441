// A short explanation laid over a screen: the screen darkened, and on a dark panel a title, a
// paragraph and a line telling how to close it, in the game's face and sized by the screen's
// shorter side so that it reads on a tall phone and in a wide window alike. The screen that
// opens it closes it (on a tap or the Back key) by removing the node.
#pragma once

#include "platform/base/Types.h"

#include <string>

class Label;
class Node;

namespace InfoPanel {

// The node's name, for scripts and tests.
constexpr const char* kName = "infoPanel";
// The dark blue of the panels laid over screens (this one, the keys' help, tooltips), under
// which light text reads on any screen.
constexpr Color3B kPanelColour{16, 12, 40};

// Builds the panel from three texts on `parent` and returns it (null when no font or white
// texture can be had).
Node* open(Node* parent, const std::string& title, const std::string& text, const std::string& closeHint);

// The paragraph of an open panel, or null.
[[nodiscard]] const Label* paragraph(const Node* panel);

// A line of text for a panel over a screen: centred in `width`, wrapped there, in the game's
// face, anchored at its top middle and drawn at global z order `z`. Null when the font is
// missing.
Label* centredLine(const std::string& text, float size, float width, Color4B colour, float z);

}  // namespace InfoPanel
