/*
 * Turns touches into presses of the items held as children. One listener feeds touchBegan(), which
 * picks an item and remembers it in m_trackedItem; the later handlers compare what lies under the
 * touch with that item and do nothing while it is null. Release, cancellation and leaving the
 * scene each clear it, and until then no second touch is taken.
 */
#include "engine/scene/Menu.h"

#include "engine/director/Director.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"

namespace engine {

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    return finishCreate(menu, menu->initWithArray(items));
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) {
        return false;
    }
    Size win = Director::getInstance()->getWinSize();
    // A layer's position places its lower-left corner, so this puts the children's (0, 0) at the
    // centre of the design area.
    setPosition(win.width / 2, win.height / 2);
    for (MenuItem* item : items) {
        addChild(item);
    }
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The handlers hold a bare pointer to the menu, which works because Node's cleanup() and
    // destructor remove the listeners registered for it.
    listener->onTouchBegan = [this](Touch* touch, Event*) { return touchBegan(touch); };
    listener->onTouchMoved = [this](Touch* touch, Event*) { touchMoved(touch); };
    listener->onTouchEnded = [this](Touch* touch, Event*) { touchEnded(touch); };
    listener->onTouchCancelled = [this](Touch*, Event*) { touchCancelled(); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          this);
    return true;
}

std::vector<MenuItem*> Menu::items() const {
    std::vector<MenuItem*> found;
    for (Node* child : getChildren()) {
        if (auto* item = dynamic_cast<MenuItem*>(child)) {
            found.push_back(item);
        }
    }
    return found;
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    alignItems(padding, true);
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    alignItems(padding, false);
}

void Menu::alignItems(float padding, bool inARow) {
    std::vector<MenuItem*> line = items();
    auto extent = [inARow](const MenuItem* item) {
        const Size& size = item->getContentSize();
        return inARow ? size.width * item->getScaleX() : size.height * item->getScaleY();
    };
    // Starting at -padding cancels the one gap too many that the loop adds. Widths 100 and 60 with
    // padding 20 give -20 + 120 + 80 = 180, so the row runs from -90 to 90 and the centres land at
    // -40 and 60.
    float total = line.empty() ? 0 : -padding;
    for (const MenuItem* item : line) {
        total += extent(item) + padding;
    }
    // Distance along the line from its start, which lies at the left or the top.
    float along = -total / 2;
    for (MenuItem* item : line) {
        float centre = along + extent(item) / 2;
        // Items are anchored at their centre, so the position is the centre itself. The y axis
        // points up, so a column counts downwards with a minus sign.
        item->setPosition(inARow ? Vec2(centre, 0) : Vec2(0, -centre));
        along += extent(item) + padding;
    }
}

MenuItem* Menu::itemAt(const Vec2& worldPoint) const {
    // Walks from the last drawn to the first, so the item on top wins where two overlap. Hidden or
    // disabled items are passed over and do not shield the ones below.
    const std::vector<Node*>& drawn = getChildrenInDrawOrder();
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() &&
            item->containsWorldPoint(worldPoint)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::isShown() const {
    // itemAt() checks only the item's own visible flag; hidden ancestors are caught here.
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

bool Menu::touchBegan(Touch* touch) {
    if (m_trackedItem || !isShown()) {
        return false;  // one touch at a time, and a hidden menu takes none
    }
    MenuItem* item = itemAt(touch->getLocation());
    if (!item) {
        return false;
    }
    m_trackedItem = item;
    item->selected();
    return true;
}

void Menu::touchMoved(Touch* touch) {
    if (!m_trackedItem) {
        return;
    }
    bool over = itemAt(touch->getLocation()) == m_trackedItem.get();
    // Tells the item only when the touch crosses its edge, not on every move.
    if (over != m_trackedItem->isSelected()) {
        over ? m_trackedItem->selected() : m_trackedItem->unselected();
    }
}

void Menu::touchEnded(Touch* touch) {
    if (!m_trackedItem) {
        return;
    }
    // The item's callback may remove this menu: both stay alive until we are done.
    RefPtr<Menu> self(this);
    RefPtr<MenuItem> item = m_trackedItem;
    // Cleared before the callback runs: if that removes the menu, onExit() finds no touch left to
    // cancel.
    m_trackedItem = RefPtr<MenuItem>();
    // Has to come before activate(), in which a toggle swaps its sub-item; afterwards the wrong
    // one would be told it is released.
    item->unselected();
    if (itemAt(touch->getLocation()) == item.get()) {
        item->activate();
    }
}

void Menu::onExit() {
    touchCancelled();
    Layer::onExit();
}

void Menu::touchCancelled() {
    if (m_trackedItem) {
        m_trackedItem->unselected();
        m_trackedItem = RefPtr<MenuItem>();
    }
}

}  // namespace engine
