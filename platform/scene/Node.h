// The scene-graph node: a transform (position, anchor, content size, scale, rotation), colour and
// opacity with optional cascading to children, visibility, local and global z order, a name and
// a tag, children, actions and per-frame update scheduling.
//
// Lifetimes: a parent retains its children; removing a child releases it. A node retains
// nothing else of the tree, so screens may keep plain pointers to nodes they added as long as
// the nodes stay in the tree. Running actions retain their node until they end or are stopped.
#pragma once

#include "platform/base/Ref.h"
#include "platform/base/Types.h"

#include <functional>
#include <new>
#include <string>
#include <vector>

class Action;
class Renderer;
class Scene;
class Touch;

class Node : public Ref {
public:
    static Node* create();
    ~Node() override;

    // Second-phase initialisation for subclasses; create() functions call it and give up on
    // false. The base does nothing and succeeds.
    virtual bool init();

    // --- children ---------------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    // With cleanup the child's actions, schedules and listeners are dropped too (it leaves for
    // good); without it they pause and resume if it is added somewhere again.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);

    [[nodiscard]] Node* getChildByTag(int tag) const;
    [[nodiscard]] Node* getChildByName(const std::string& name) const;
    template <class T>
    [[nodiscard]] T* getChildByName(const std::string& name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    // In draw order: local z order, ties in the order added.
    [[nodiscard]] const std::vector<Node*>& getChildren() const {
        sortChildrenIfNeeded();
        return m_children;
    }
    [[nodiscard]] std::size_t getChildrenCount() const { return m_children.size(); }
    [[nodiscard]] Node* getParent() const { return m_parent; }
    // The scene this node belongs to, or null when it is not under a scene.
    [[nodiscard]] Scene* getScene() const;

    // --- transform --------------------------------------------------------------------------
    void setPosition(float x, float y);
    void setPosition(Vec2 p) { setPosition(p.x, p.y); }
    void setPositionX(float x) { setPosition(x, m_position.y); }
    void setPositionY(float y) { setPosition(m_position.x, y); }
    [[nodiscard]] Vec2 getPosition() const { return m_position; }
    [[nodiscard]] float getPositionX() const { return m_position.x; }
    [[nodiscard]] float getPositionY() const { return m_position.y; }

    // (0,0) is the bottom-left corner of the content, (1,1) the top right.
    void setAnchorPoint(Vec2 anchor);
    [[nodiscard]] Vec2 getAnchorPoint() const { return m_anchor; }
    virtual void setContentSize(Size size);
    [[nodiscard]] virtual Size getContentSize() const { return m_contentSize; }

    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, m_scaleY); }
    void setScaleY(float sy) { setScale(m_scaleX, sy); }
    // getScale() is the x scale; the two differ only after setScale(sx, sy).
    [[nodiscard]] float getScale() const { return m_scaleX; }
    [[nodiscard]] float getScaleX() const { return m_scaleX; }
    [[nodiscard]] float getScaleY() const { return m_scaleY; }

    // Degrees, clockwise.
    void setRotation(float degrees);
    [[nodiscard]] float getRotation() const { return m_rotation; }

    // Maps the node's content coordinates into its parent's coordinates.
    [[nodiscard]] const AffineTransform& getNodeToParentTransform() const;
    [[nodiscard]] AffineTransform getNodeToWorldTransform() const;
    [[nodiscard]] AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }
    [[nodiscard]] Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    [[nodiscard]] Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    [[nodiscard]] Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle in the parent's coordinates (the bounding box after the transform).
    [[nodiscard]] Rect getBoundingBox() const;
    // True when the world point lies on the node's content rectangle.
    [[nodiscard]] bool hitTest(Vec2 worldPoint) const;

    // --- appearance -------------------------------------------------------------------------
    void setVisible(bool visible) { m_visible = visible; }
    [[nodiscard]] bool isVisible() const { return m_visible; }
    // True when this node and every ancestor are visible.
    [[nodiscard]] bool isVisibleInTree() const;

    virtual void setOpacity(std::uint8_t opacity) { m_opacity = opacity; }
    [[nodiscard]] std::uint8_t getOpacity() const { return m_opacity; }
    virtual void setColor(Color3B color) { m_color = color; }
    [[nodiscard]] Color3B getColor() const { return m_color; }
    // With cascading a node's opacity (colour) multiplies into its children's.
    void setCascadeOpacityEnabled(bool on) { m_cascadeOpacity = on; }
    [[nodiscard]] bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    void setCascadeColorEnabled(bool on) { m_cascadeColor = on; }
    [[nodiscard]] bool isCascadeColorEnabled() const { return m_cascadeColor; }
    // The values the node is drawn with, after the ancestors' cascading.
    [[nodiscard]] std::uint8_t getDisplayedOpacity() const;
    [[nodiscard]] Color3B getDisplayedColor() const;

    // Siblings draw in local z order (ties in the order they were added); children with a
    // negative local z draw before their parent. The global z order overrides the tree: all
    // nodes draw sorted by it first, the tree order breaking ties.
    void setLocalZOrder(int z);
    [[nodiscard]] int getLocalZOrder() const { return m_localZ; }
    void setGlobalZOrder(float z) { m_globalZ = z; }
    [[nodiscard]] float getGlobalZOrder() const { return m_globalZ; }

    void setName(const std::string& name) { m_name = name; }
    [[nodiscard]] const std::string& getName() const { return m_name; }
    void setTag(int tag) { m_tag = tag; }
    [[nodiscard]] int getTag() const { return m_tag; }
    static constexpr int kInvalidTag = -1;

    // --- per-frame update and timers ----------------------------------------------------------
    // update(dt) runs once per frame while the node is running and not paused.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // A named callback every `interval` seconds (0: every frame); `repeat` extra calls after the
    // first (kRepeatForever for no end), the first after `delay` seconds.
    void schedule(std::function<void(float)> callback, const std::string& key, float interval = 0.0f,
                  unsigned repeat = kRepeatForever, float delay = 0.0f);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    [[nodiscard]] bool isScheduled(const std::string& key) const;
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    // Pausing stops the node's update, timers, actions and event listeners until resume().
    // Only this node pauses, not its children.
    void pause();
    void resume();
    [[nodiscard]] bool isPaused() const { return m_paused; }

    // --- actions ------------------------------------------------------------------------------
    // Starts the action on this node at once; returns it for stopping later.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    [[nodiscard]] Action* getActionByTag(int tag) const;
    [[nodiscard]] std::size_t getNumberOfRunningActions() const;

    // --- life cycle ---------------------------------------------------------------------------
    // onEnter when the node's scene becomes the running one (or the node is added to it),
    // onExit when it stops being shown. Overrides must call the base.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Drops actions, schedules and listeners of this node and all its children.
    virtual void cleanup();
    [[nodiscard]] bool isRunning() const { return m_running; }

    // --- drawing ------------------------------------------------------------------------------
    // Draws the node and its subtree into the current target (the frame, or a render texture
    // between begin() and end()), sorted by global z order within this call.
    void visit();
    // Called by the renderer for nodes that draw something themselves.
    virtual void draw(Renderer& renderer, const AffineTransform& world, Color4B displayed);
    // Whether draw() paints anything; plain nodes only group their children.
    [[nodiscard]] virtual bool drawsContent() const { return false; }

    // Public so that createNode<T>() can build subclasses; use create() or createNode().
    Node();

private:
    friend class Renderer;
    void insertChild(Node* child, int localZOrder);
    void detachChild(std::size_t index, bool cleanup);
    void sortChildrenIfNeeded() const;
    void resumeSchedulerAndActions();
    void pauseSchedulerAndActions();

    Node* m_parent = nullptr;
    mutable std::vector<Node*> m_children;
    mutable bool m_childrenDirty = false;
    unsigned m_arrival = 0;  // order of arrival among siblings, breaks local z ties

    Vec2 m_position;
    Vec2 m_anchor;
    Size m_contentSize;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_rotation = 0.0f;
    mutable AffineTransform m_transform;
    mutable bool m_transformDirty = true;

    bool m_visible = true;
    std::uint8_t m_opacity = 255;
    Color3B m_color;
    bool m_cascadeOpacity = false;
    bool m_cascadeColor = false;
    int m_localZ = 0;
    float m_globalZ = 0.0f;
    std::string m_name;
    int m_tag = kInvalidTag;

    bool m_running = false;
    bool m_paused = false;
    bool m_updateScheduled = false;
};

// Allocates a T without throwing, runs init() and hands it to the autorelease pool; null when
// allocation or init() fails. The usual body of a create() function.
template <class T, class... Args>
T* createNode(Args&&... args) {
    T* node = new (std::nothrow) T(std::forward<Args>(args)...);
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}
