/*
 * Keeps the tree of nodes and everything that follows from it: transforms, drawing order, and
 * whether actions and schedules run. A parent retains its children, while a child points back
 * without retaining. Entering and leaving the running scene spread from parent to children,
 * resuming and pausing the scheduler and the action manager for each node. Sorting by z-order is
 * put off until the order is asked for, and drawing and numbering share one traversal so that they
 * agree.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/event/EventDispatcher.h"

namespace engine {

namespace {

const char* const kUpdateKey = "__update";

bool lowerZOrder(const Node* a, const Node* b) {
    return a->getLocalZOrder() < b->getLocalZOrder();
}

}  // namespace

unsigned long Node::s_treeGeneration = 0;

Node::Node() = default;

Node::~Node() {
    // A node freed without clean-up must not leave listeners pointing at it.
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    for (Node* child : m_children) {
        // A child that someone else still retains outlives this node and must not keep a pointer
        // to it.
        child->m_parent = nullptr;
        child->release();
    }
}

Node* Node::create() {
    auto* node = new Node();
    return finishCreate(node, node->init());
}

// Keeps the z-order and tag the child already has, which are 0 and -1 unless they were set before.
void Node::addChild(Node* child) {
    addChild(child, child->m_localZOrder, child->m_tag);
}

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child->m_tag);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        return;
    }
    if (child->m_parent) {
        // A node has one parent; adding it twice would corrupt the tree.
        log("Node: a child with tag %d already has a parent; not added again", child->m_tag);
        return;
    }
    // Balanced by the release in detachChild() or in the destructor.
    child->retain();
    child->m_parent = this;
    child->m_localZOrder = localZOrder;
    child->m_tag = tag;
    m_children.push_back(child);
    // With z-orders 0, 0, 5 in the list, a new child of z-order 0 goes in third, after its equals.
    // A list that is not valid is left alone, as the next getChildrenInDrawOrder() rebuilds it.
    if (m_drawOrderValid) {
        // The newest child is drawn last among its z-order: the sorted list stays sorted.
        m_drawOrder.insert(
            std::upper_bound(m_drawOrder.begin(), m_drawOrder.end(), child, lowerZOrder), child);
    }
    ++s_treeGeneration;
    // Comes last, so that onEnter() sees the child fully linked to its parent and with its final
    // z-order and tag.
    if (m_running) {
        child->onEnter();
    }
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : m_children) {
        if (child->m_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child && child->m_parent == this) {
        detachChild(child, cleanup);
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeAllChildren() {
    // Looks at the list afresh each round, as detaching a child shortens it and runs its onExit()
    // and cleanup(), which may be overridden.
    while (!m_children.empty()) {
        detachChild(m_children.back(), true);
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) {
        m_parent->removeChild(this, cleanup);
    }
}

// Expects a child of this node; removeChild() checks that. The child leaves the scene while still
// linked, so its onExit() can reach its parent.
void Node::detachChild(Node* child, bool cleanup) {
    if (child->m_running) {
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    m_children.erase(std::find(m_children.begin(), m_children.end(), child));
    if (m_drawOrderValid) {
        // Taking one entry out leaves the rest in order, so the sorted list stays valid.
        m_drawOrder.erase(std::find(m_drawOrder.begin(), m_drawOrder.end(), child));
    }
    child->m_parent = nullptr;
    ++s_treeGeneration;
    // Goes last, because it may free the child.
    child->release();
}

void Node::setPosition(const Vec2& position) {
    m_position = position;
}

void Node::setLocalZOrder(int z) {
    m_localZOrder = z;
    if (m_parent) {
        // The order is the parent's, so it is the parent's sorted list that goes stale.
        m_parent->childrenChanged();
    }
}

void Node::childrenChanged() {
    m_drawOrderValid = false;
    ++s_treeGeneration;
}

AffineTransform Node::getNodeToParentTransform() const {
    // The rightmost transform acts first: move the anchor to the origin, scale, then move to the
    // pivot. For size 100 x 50, anchor (0.5, 0.5), scale 2 and position (200, 100), the corner (0,
    // 0) goes to (-50, -25), (-100, -50) and finally (100, 50). With the anchor ignored the pivot
    // is (250, 125), so at scale 1 the corner lands exactly on the position.
    Vec2 anchor(m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height);
    Vec2 pivot = m_ignoreAnchorPointForPosition ? m_position + anchor : m_position;
    return AffineTransform::translation(pivot.x, pivot.y) *
           AffineTransform::scaling(m_scaleX, m_scaleY) *
           AffineTransform::translation(-anchor.x, -anchor.y);
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform transform = getNodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent) {
        // Each ancestor is applied after the ones below it, hence on the left. Nothing is cached:
        // each call walks up to the root.
        transform = p->getNodeToParentTransform() * transform;
    }
    return transform;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getNodeToWorldTransform().inverse().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

bool Node::containsWorldPoint(const Vec2& worldPoint) const {
    AffineTransform toWorld = getNodeToWorldTransform();
    // This is the determinant. It is zero once this node or an ancestor has a zero scale on either
    // axis, and the transform then has no inverse.
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0) {
        return false;  // scaled to nothing: drawn nowhere, so touched nowhere
    }
    Vec2 local = toWorld.inverse().apply(worldPoint);
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

Rect Node::getBoundingBox() const {
    AffineTransform t = getNodeToParentTransform();
    // Two opposite corners are enough, since the transform scales and moves but does not rotate. A
    // negative scale swaps them, hence the minimum and the absolute value: width 100 at scale -1
    // from x 200 gives corners 200 and 100, so x is 100 and the width 100.
    Vec2 a = t.apply(Vec2(0, 0));
    Vec2 b = t.apply(Vec2(m_contentSize.width, m_contentSize.height));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

Action* Node::runAction(Action* action) {
    // Hands over whether the node is held now, so an action can be given to a node before it
    // enters the scene; onEnter() later resumes the target.
    Director::getInstance()->getActionManager()->addAction(action, this, isHeld());
    return action;
}

void Node::stopAllActions() {
    Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    Director::getInstance()->getActionManager()->removeAction(action);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

void Node::scheduleUpdate() {
    // The lambda holds a bare pointer to this node, so the schedule must be gone before the node
    // is; cleanup() sees to that on removal. Going through the virtual update() reaches the
    // subclass.
    Director::getInstance()->getScheduler()->schedule([this](float dt) { update(dt); }, this, 0,
                                                      kUpdateKey, isHeld());
}

void Node::unscheduleUpdate() {
    unschedule(kUpdateKey);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    Director::getInstance()->getScheduler()->scheduleOnce(std::move(callback), this, delay, key,
                                                          isHeld());
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(std::move(callback), this, interval, key,
                                                      isHeld());
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler()->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

// An override must call this version, or the node stays held and its children do not enter.
void Node::onEnter() {
    // Set before the children are walked, so that a child added meanwhile enters through
    // addChild(); it is not in the copy below.
    m_running = true;
    m_held = false;
    Director::getInstance()->getScheduler()->resumeTarget(this);
    Director::getInstance()->getActionManager()->resumeTarget(this);
    // A child may remove its siblings in onEnter, so walk a copy.
    std::vector<Node*> children = m_children;
    for (Node* child : children) {
        // A child that is already running has had its onEnter() and must not get a second one.
        if (child->m_parent == this && !child->m_running) {
            child->onEnter();
        }
    }
}

// Only pauses. A node removed without clean-up keeps its actions and schedules, and they go on
// when it enters a scene again.
void Node::onExit() {
    m_running = false;
    Director::getInstance()->getScheduler()->pauseTarget(this);
    Director::getInstance()->getActionManager()->pauseTarget(this);
    std::vector<Node*> children = m_children;
    for (Node* child : children) {
        if (child->m_running) {
            child->onExit();
        }
    }
}

// Unlike onExit() this cannot be undone: a later onEnter() only resumes what is still registered.
// The children stay attached.
void Node::cleanup() {
    Director* director = Director::getInstance();
    director->getActionManager()->removeAllActionsFromTarget(this);
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
    for (Node* child : m_children) {
        child->cleanup();
    }
}

void Node::pauseRecursively() {
    // The flag makes isHeld() true, so actions and schedules added during the pause are handed
    // over as held too.
    m_held = true;
    Director::getInstance()->getScheduler()->pauseTarget(this);
    Director::getInstance()->getActionManager()->pauseTarget(this);
    for (Node* child : m_children) {
        child->pauseRecursively();
    }
}

void Node::resumeRecursively() {
    m_held = false;
    Director::getInstance()->getScheduler()->resumeTarget(this);
    Director::getInstance()->getActionManager()->resumeTarget(this);
    for (Node* child : m_children) {
        child->resumeRecursively();
    }
}

const std::vector<Node*>& Node::getChildrenInDrawOrder() const {
    if (!m_drawOrderValid) {
        m_drawOrder = m_children;
        // Must be stable to keep equal z-orders in the order added: A, B, C and D with z-orders 5,
        // 0, 5 and -1 come out as D, B, A, C.
        std::stable_sort(m_drawOrder.begin(), m_drawOrder.end(), lowerZOrder);
        m_drawOrderValid = true;
    }
    return m_drawOrder;
}

// Children with a negative z-order come before their parent, the rest after it.
template <typename Child, typename Self>
void Node::inDrawOrder(Child eachChild, Self self) {
    // A reference to the kept list, not a copy, so the callbacks must not add, remove or reorder
    // children of this node during the walk.
    const std::vector<Node*>& sorted = getChildrenInDrawOrder();
    auto child = sorted.begin();
    for (; child != sorted.end() && (*child)->m_localZOrder < 0; ++child) {
        eachChild(*child);
    }
    self();
    for (; child != sorted.end(); ++child) {
        eachChild(*child);
    }
}

int Node::numberInDrawOrder(int next) {
    // The counter is passed down and back up through the subtrees. From 10, with childless
    // children at z-orders -1 and 3, the first gets 10, this node 11 and the other 12, and 13 is
    // returned. Invisible nodes are numbered too.
    inDrawOrder([&next](Node* child) { next = child->numberInDrawOrder(next); },
                [this, &next] { m_drawOrderNumber = next++; });
    return next;
}

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!m_visible) {
        return;
    }
    // Built from the parent's transform on the way down, so drawing does not climb to the root for
    // each node.
    AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
    inDrawOrder([&](Node* child) { child->visit(renderer, toWorld); },
                [&] { draw(renderer, toWorld); });
}

void Node::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    (void)renderer;
    (void)nodeToWorld;
}

}  // namespace engine
