// A scene: the root of one screen's tree, pushed on and popped off the director's scene stack.
// Its content size is the visible size and its anchor the bottom-left corner.
#pragma once

#include "platform/scene/Node.h"

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};
