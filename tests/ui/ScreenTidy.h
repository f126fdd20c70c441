// Whether a screen is whole and tidy as a reviewer sees it: every visible text, button and
// picture lies whole on the screen, no text runs into another text or into a button it is not
// part of, the pictures a player must make out (a logo, a trophy cup, a padlock) stay clear of
// texts, buttons and one another, no text is laid over the screen's art, and no picture is
// drawn squashed or stretched. It reads the node tree and the pictures' own pixels only (no frame
// needs drawing), whatever language the texts are in.
#pragma once

#include "platform/base/Types.h"

#include <string>
#include <vector>

class Node;

namespace tidy {

// One line per fault under `root`, naming the nodes; empty when there is none. `screen` is the
// visible area in design coordinates.
[[nodiscard]] std::vector<std::string> faults(const Node* root, const Rect& screen);

// Sprites by name (a sprite made from a frame is named after it): a name starting with one of
// kPictures marks a picture that must be seen whole, one starting with kArt a screen's full
// picture that text must keep off.
inline constexpr const char* kPictures[] = {"logo", "qvr_logo", "cup", "padlock"};
inline constexpr const char* kArt = "splash";
// How far a sprite's two scales may differ (as a share) before it reads as squashed.
inline constexpr float kAspectTolerance = 0.02f;

// One line per visible sprite under `root` drawn at other proportions than its picture's, unless
// the picture does not change along the stretched direction (a plain panel, a bar, a slice).
[[nodiscard]] std::vector<std::string> squashed(const Node* root);

}  // namespace tidy
