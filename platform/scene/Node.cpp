// Scene-graph nodes: children, transforms, appearance, scheduling and life cycle.
#include "platform/scene/Node.h"

#include "platform/actions/Action.h"
#include "platform/actions/ActionManager.h"
#include "platform/app/Director.h"
#include "platform/app/Renderer.h"
#include "platform/app/Scheduler.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/Touch.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Keeps the tree of nodes and works out from it where a node sits, how it looks and when it is
// live. Insertion and removal go through insertChild() and detachChild(), which pair one retain
// with one release and send the enter and exit callbacks. Setters only mark the child order or the
// local matrix dirty; the next reader sorts or recomputes. World transforms and displayed colours
// are not cached but gathered by walking up the parents. Timers and listeners are registered with
// the Director's managers under the node, so cleanup() and the destructor withdraw them there.
Node* Node::create() {
    return createNode<Node>();
}

Node::Node() = default;

// Children are released without exit callbacks or cleanup. Their parent pointer is cleared first
// because a child that someone else retains outlives this node.
Node::~Node() {
    Director& director = Director::instance();
    director.getScheduler().unscheduleAllForTarget(this);
    director.getEventDispatcher().removeEventListenersForTarget(this);
    for (Node* child : m_children) {
        child->m_parent = nullptr;
        child->release();
    }
}

bool Node::init() {
    return true;
}

// --- children -----------------------------------------------------------------------------

void Node::addChild(Node* child) {
    addChild(child, child ? child->m_localZ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child) {
        child->m_tag = tag;
    }
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) {
        child->m_name = name;
    }
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    if (!child || child == this) {
        return;
    }
    if (child->m_parent) {
        // Adding a node that already has a parent would put it in two trees; it moves instead.
        child->retain();
        // The retain comes first because removal releases the old parent's reference, which may be
        // the last. There is no cleanup, so timers, actions and listeners move along with the
        // node.
        child->removeFromParentAndCleanup(false);
        child->m_parent = nullptr;
    } else {
        child->retain();
    }
    static unsigned s_arrival = 0;
    child->m_parent = this;
    child->m_localZ = localZOrder;
    // One counter serves all parents, so a node added again gets a higher number and draws after
    // its siblings of equal z.
    child->m_arrival = ++s_arrival;
    m_children.push_back(child);
    m_childrenDirty = true;
    // Done last, so that onEnter() finds the parent already set. No transition is waited for,
    // hence both callbacks at once.
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// The child leaves the list before its callbacks run, so they see the siblings without it, yet its
// getParent() still works until they finish. The release comes last because it may destroy the
// child.
void Node::detachChild(std::size_t index, bool cleanup) {
    Node* child = m_children[index];
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
    if (child->m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    child->m_parent = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end()) {
        detachChild(static_cast<std::size_t>(it - m_children.begin()), cleanup);
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Children may remove siblings from their onExit; take them one at a time from the end.
    while (!m_children.empty()) {
        detachChild(m_children.size() - 1, cleanup);
    }
}

// The parent's reference may be the last one, so the node can be gone when this returns.
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) {
        m_parent->removeChild(this, cleanup);
    }
}

// Searches direct children only; with duplicate tags the first in the list's current order wins.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : m_children) {
        if (child->m_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : m_children) {
        if (child->m_name == name) {
            return child;
        }
    }
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* node = this;
    while (node->m_parent) {
        node = node->m_parent;
    }
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

void Node::setLocalZOrder(int z) {
    if (z == m_localZ) {
        return;
    }
    m_localZ = z;
    if (m_parent) {
        m_parent->m_childrenDirty = true;
    }
}

void Node::sortChildrenIfNeeded() const {
    if (!m_childrenDirty) {
        return;
    }
    // Equal z falls back to arrival: children with (z 0, arrival 5), (z -1, arrival 7) and (z 0,
    // arrival 2) end up in the arrival order 7, 2, 5.
    std::stable_sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        return a->m_localZ != b->m_localZ ? a->m_localZ < b->m_localZ : a->m_arrival < b->m_arrival;
    });
    m_childrenDirty = false;
}

// --- transform ----------------------------------------------------------------------------

void Node::setPosition(float x, float y) {
    m_position = {x, y};
    m_transformDirty = true;
}

void Node::setAnchorPoint(Vec2 anchor) {
    m_anchor = anchor;
    m_transformDirty = true;
}

void Node::setContentSize(Size size) {
    m_contentSize = size;
    m_transformDirty = true;
}

void Node::setScale(float sx, float sy) {
    m_scaleX = sx;
    m_scaleY = sy;
    m_transformDirty = true;
}

void Node::setRotation(float degrees) {
    m_rotation = degrees;
    m_transformDirty = true;
}

const AffineTransform& Node::getNodeToParentTransform() const {
    if (m_transformDirty) {
        const Size size = getContentSize();
        const float ax = m_anchor.x * size.width;
        const float ay = m_anchor.y * size.height;
        // Clockwise rotation in a y-up system is a negative mathematical angle.
        const float radians = -m_rotation * std::numbers::pi_v<float> / 180.0f;
        // At 90 degrees and scale 1, c is about 0 and s is -1, so the content point (1, 0) turns
        // to (0, -1): the x axis swings down, which is clockwise.
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        AffineTransform t{c * m_scaleX, s * m_scaleX, -s * m_scaleY, c * m_scaleY, m_position.x, m_position.y};
        // The anchor is the point of the content that sits at the position.
        t.tx -= t.a * ax + t.c * ay;
        t.ty -= t.b * ax + t.d * ay;
        // With position (100, 50), anchor (0.5, 0.5), size 40 by 20, scale 2 and no rotation, the
        // offset becomes (60, 30), and the centre (20, 10) lands on 2 * 20 + 60 = 100 and 2 * 10 +
        // 30 = 50.
        m_transform = t;
        m_transformDirty = false;
    }
    return m_transform;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent) {
        // The parent's matrix goes on the left because it applies after the child's own.
        t = p->getNodeToParentTransform() * t;
    }
    return t;
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

Rect Node::getBoundingBox() const {
    const Size size = getContentSize();
    const AffineTransform& t = getNodeToParentTransform();
    // All four corners are needed, since rotation can make any of them the extreme: 40 by 20
    // turned 90 degrees gives a box of 20 by 40.
    const Vec2 corners[4] = {t.apply({0, 0}), t.apply({size.width, 0}), t.apply({0, size.height}),
                             t.apply({size.width, size.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Tests in the node's own space, so a rotated node is hit on its real outline and not on its
// bounding box. Visibility is not considered; Menu checks that itself.
bool Node::hitTest(Vec2 worldPoint) const {
    const AffineTransform t = getNodeToWorldTransform();
    if (t.a * t.d - t.b * t.c == 0.0f) {
        return false;  // scaled to nothing: nowhere to touch
    }
    const Size size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(worldPoint));
}

// --- appearance ---------------------------------------------------------------------------

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->m_parent) {
        if (!n->m_visible) {
            return false;
        }
    }
    return true;
}

// The walk stops at the first ancestor that does not cascade, whatever stands above it. Each step
// truncates: 200 under a cascading 128 gives 25600 / 255 = 100, and under another cascading 128
// gives 50.
std::uint8_t Node::getDisplayedOpacity() const {
    unsigned value = m_opacity;
    for (const Node* p = m_parent; p && p->m_cascadeOpacity; p = p->m_parent) {
        value = value * p->m_opacity / 255;
    }
    return static_cast<std::uint8_t>(value);
}

// The same walk for each channel, governed by its own flag, so colour may cascade where opacity
// does not.
Color3B Node::getDisplayedColor() const {
    unsigned r = m_color.r, g = m_color.g, b = m_color.b;
    for (const Node* p = m_parent; p && p->m_cascadeColor; p = p->m_parent) {
        r = r * p->m_color.r / 255;
        g = g * p->m_color.g / 255;
        b = b * p->m_color.b / 255;
    }
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
}

// --- scheduling -----------------------------------------------------------------------------

void Node::scheduleUpdate() {
    Director::instance().getScheduler().scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
    Director::instance().getScheduler().unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, const std::string& key, float interval, unsigned repeat,
                    float delay) {
    Director::instance().getScheduler().schedule(std::move(callback), this, key, interval, repeat, delay);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    schedule(std::move(callback), key, 0.0f, 0, delay);
}

void Node::unschedule(const std::string& key) {
    Director::instance().getScheduler().unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    Director::instance().getScheduler().unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::instance().getScheduler().isScheduled(key, this);
}

void Node::pause() {
    // A flag, not a count: one resume() undoes any number of pauses.
    m_paused = true;
}

void Node::resume() {
    m_paused = false;
}

// --- actions ------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    Director::instance().getActionManager().addAction(action, this);
    return action;
}

void Node::stopAllActions() {
    Director::instance().getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    Director::instance().getActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::instance().getActionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::instance().getActionManager().getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return Director::instance().getActionManager().getNumberOfRunningActionsInTarget(this);
}

// --- life cycle ---------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are visited, so that a child added during the loop, which the copy
    // does not hold, is entered by insertChild().
    m_running = true;
    // A copy: a child's onEnter may add or remove siblings.
    const std::vector<Node*> children = m_children;
    for (Node* child : children) {
        // Skips a child that moved to another parent, and one already entered, such as a sibling
        // taken out and added back by an earlier onEnter(), which would otherwise enter twice.
        if (child->m_parent == this && !child->m_running) {
            child->onEnter();
        }
    }
}

void Node::onEnterTransitionDidFinish() {
    const std::vector<Node*> children = m_children;
    for (Node* child : children) {
        if (child->m_parent == this) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::onExitTransitionDidStart() {
    const std::vector<Node*> children = m_children;
    for (Node* child : children) {
        if (child->m_parent == this) {
            child->onExitTransitionDidStart();
        }
    }
}

void Node::onExit() {
    // Cleared first, so that a child added by a callback during the exit is not entered under a
    // node that is leaving.
    m_running = false;
    const std::vector<Node*> children = m_children;
    for (Node* child : children) {
        if (child->m_parent == this && child->m_running) {
            child->onExit();
        }
    }
}

void Node::cleanup() {
    // Running actions hold references to the node, so stopping them may drop some; detachChild()
    // gives up the parent's reference only afterwards.
    stopAllActions();
    unscheduleAllCallbacks();
    Director::instance().getEventDispatcher().removeEventListenersForTarget(this);
    const std::vector<Node*> children = m_children;
    for (Node* child : children) {
        child->cleanup();
    }
}

// --- drawing ------------------------------------------------------------------------------

void Node::visit() {
    // Without a current renderer the call does nothing.
    if (Renderer* renderer = Renderer::current()) {
        renderer->visitSubtree(this);
    }
}

void Node::draw(Renderer&, const AffineTransform&, Color4B) {}
