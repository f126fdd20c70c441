// Scenes.
#include "platform/scene/Scene.h"

#include "platform/app/Director.h"

// init() reads the director's visible size once; nothing here follows later changes to it.
Scene* Scene::create() {
    return createNode<Scene>();
}

bool Scene::init() {
    setAnchorPoint({0, 0});
    setContentSize(Director::instance().getVisibleSize());
    return true;
}
