#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class Renderer;

/// The base of everything in the scene graph: a transform, a look (visible,
/// opacity, colour), children in z-order, actions and schedules.
///
/// A plain node anchors at (0, 0); sprites and labels anchor at their centre.
/// Children are drawn by local z-order, equal z-orders in the order added.
class Node : public Ref {
public:
    /// A new autoreleased empty node, or null.
    static Node* create();
    /// Second construction step; false when the node cannot be used.
    virtual bool init() { return true; }

    // --- hierarchy -------------------------------------------------------
    /// Adds `child` (retained) at z-order 0, or at `localZOrder` with `tag`.
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    /// The first child with `tag`, or null.
    Node* getChildByTag(int tag) const;
    /// Children in the order added (not sorted).
    const std::vector<Node*>& getChildren() const { return m_children; }
    Node* getParent() const { return m_parent; }
    /// Detaches `child`; with `cleanup` its actions, schedules and listeners stop.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren();
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);

    // --- geometry --------------------------------------------------------
    void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    /// The anchor as a fraction of the content size: (0, 0) lower left, (1, 1) upper right.
    void setAnchorPoint(const Vec2& anchor) { m_anchorPoint = anchor; }
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    virtual void setContentSize(const Size& size) { m_contentSize = size; }
    const Size& getContentSize() const { return m_contentSize; }
    /// Scales both axes by `scale`.
    void setScale(float scale) { m_scaleX = m_scaleY = scale; }
    void setScale(float scaleX, float scaleY) { m_scaleX = scaleX, m_scaleY = scaleY; }
    void setScaleX(float scale) { m_scaleX = scale; }
    void setScaleY(float scale) { m_scaleY = scale; }
    /// The horizontal scale (the vertical one when asked by getScaleY).
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    /// With this set, the position places the lower-left corner while scaling
    /// still happens around the anchor (layers and scenes).
    void setIgnoreAnchorPointForPosition(bool ignore) { m_ignoreAnchorPointForPosition = ignore; }

    /// The node's rectangle in its parent's coordinates.
    Rect getBoundingBox() const;
    /// Maps node coordinates to the parent's.
    AffineTransform getNodeToParentTransform() const;
    /// Maps node coordinates to world (design) coordinates, through every ancestor.
    AffineTransform getNodeToWorldTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// True when the design point `worldPoint` falls on the node's content rectangle as
    /// it is drawn now, through every ancestor's transform.
    bool containsWorldPoint(const Vec2& worldPoint) const;

    // --- look ------------------------------------------------------------
    void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }
    virtual void setOpacity(uint8_t opacity) { m_opacity = opacity; }
    uint8_t getOpacity() const { return m_opacity; }
    virtual void setColor(const Color3B& color) { m_color = color; }
    const Color3B& getColor() const { return m_color; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return m_localZOrder; }

    // --- actions ---------------------------------------------------------
    /// Starts `action` on this node (retained until it ends); returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    /// Number of actions still running on this node.
    size_t getNumberOfRunningActions() const;

    // --- schedules -------------------------------------------------------
    /// Calls `update(dt)` every frame while the node is running.
    void scheduleUpdate();
    void unscheduleUpdate();
    /// Per-frame work of subclasses.
    virtual void update(float dt) { (void)dt; }
    /// Calls `callback` once, `delay` seconds from now; `key` names it for unschedule.
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    /// Calls `callback` every `interval` seconds until unscheduled.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();

    // --- life in the running scene ---------------------------------------
    /// Called when the node (or an ancestor) joins the running scene.
    virtual void onEnter();
    /// Called when the node (or an ancestor) leaves the running scene.
    virtual void onExit();
    /// Stops actions, schedules and listeners of this node and its children.
    virtual void cleanup();
    /// True while the node is part of the running scene.
    bool isRunning() const { return m_running; }
    /// Holds (or lets go) the actions and schedules of this node and its children.
    void pauseRecursively();
    void resumeRecursively();
    /// True while time stands still for this node: outside the running scene or paused.
    bool isHeld() const { return !m_running || m_held; }

    // --- drawing ---------------------------------------------------------
    /// Draws this node and its children in z-order, skipping invisible subtrees.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    /// Draws this node alone with `nodeToWorld`; plain nodes draw nothing.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);
    /// Children sorted for drawing: by z-order, equal z-orders in the order added.
    /// The list is kept until the children or their z-orders change.
    const std::vector<Node*>& getChildrenInDrawOrder() const;

    /// Numbers this node and everything under it in drawing order, from `next`
    /// on; returns the number after the last. Later numbers are drawn on top.
    int numberInDrawOrder(int next);
    /// The node's number from the last numberInDrawOrder over it.
    int getDrawOrderNumber() const { return m_drawOrderNumber; }

    /// Counts every change to any node tree, so caches of draw order know when
    /// to rebuild.
    static unsigned long treeGeneration() { return s_treeGeneration; }

protected:
    Node();
    ~Node() override;

private:
    void detachChild(Node* child, bool cleanup);
    /// Calls `eachChild` for every child and `self` for this node, in drawing order.
    template <typename Child, typename Self>
    void inDrawOrder(Child eachChild, Self self);
    void childrenChanged();

    static unsigned long s_treeGeneration;

    Node* m_parent = nullptr;
    std::vector<Node*> m_children;
    mutable std::vector<Node*> m_drawOrder;  // m_children sorted by z-order
    mutable bool m_drawOrderValid = false;
    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1;
    float m_scaleY = 1;
    bool m_ignoreAnchorPointForPosition = false;
    bool m_visible = true;
    uint8_t m_opacity = 255;
    Color3B m_color;
    int m_tag = -1;
    int m_localZOrder = 0;
    bool m_running = false;
    bool m_held = false;  // paused by pauseRecursively
    int m_drawOrderNumber = 0;
};

}  // namespace engine
