// A short explanation laid over a screen: the screen darkened, and on a dark panel a title, a
// paragraph and a line telling how to close it, in the game's face and sized by the screen's
// shorter side so that it reads on a tall phone and in a wide window alike. The screen that
// opens it closes it (on a tap or the Back key) by removing the node.
#pragma once

#include <string>

class Label;
class Node;

namespace InfoPanel {

// The node's name, for scripts and tests.
constexpr const char* kName = "infoPanel";

// Builds the panel from three texts on `parent` and returns it (null when no font or white
// texture can be had).
Node* open(Node* parent, const std::string& title, const std::string& text, const std::string& closeHint);

// The paragraph of an open panel, or null.
[[nodiscard]] const Label* paragraph(const Node* panel);

}  // namespace InfoPanel
