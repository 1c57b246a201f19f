/*
 * Drives menus with simulated touches and checks which item answers, which picture it shows and
 * whether the touch goes on to whatever lies below. A button's callback stores its sender in the
 * fixture, so a test can tell both how many presses arrived and from which item. A second counter
 * records touches that reach a listener under the menus. Most positions are worked out from the
 * menu's default place at (240, 400).
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/action/ScaleTo.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/fakes/DrawingFixture.h"

using namespace engine;

namespace {

class MenuTest : public fakes::DrawingFixture {
protected:
    Sprite* picture(float width, float height) {
        return Sprite::createWithTexture(Texture2D::create(Size(width, height), nullptr));
    }
    /// A button of `width` x `height` whose presses are counted in `presses`.
    MenuItemImage* button(float width, float height) {
        Sprite* pressed = picture(width, height);
        pressed->setColor(Color3B(120, 120, 120));
        // The callback captures the fixture, whose list outlives a single press.
        return MenuItemImage::create(picture(width, height), pressed,
                                     [this](Ref* sender) { senders.push_back(sender); });
    }
    /// A menu at (240, 400) with one 100 x 50 button at its origin, added to the scene.
    MenuItemImage* buttonOnScreen(Node* parent = nullptr) {
        // The item keeps its place at the menu's origin, so on screen it covers x 190 to 290 and y
        // 375 to 425 unless a parent moves it.
        MenuItemImage* item = button(100, 50);
        (parent ? parent : h.scene())->addChild(Menu::create(item));
        return item;
    }
    /// A listener under everything that claims every touch, as a board would.
    void listenBelow() {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++touchesBelow;
            // Returning true claims the touch, so the count shows that it got this far without
            // being swallowed.
            return true;
        };
        Node* below = Node::create();
        // The negative order puts this node under the menus. The listener's priority follows the
        // scene graph, so a menu hears a touch before it does.
        h.scene()->addChild(below, -1);
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, below);
    }

    std::vector<Ref*> senders;
    int touchesBelow = 0;
};

TEST_F(MenuTest, SitsAtTheScreenCentreByDefault) {
    MenuItemImage* item = buttonOnScreen();
    EXPECT_EQ(item->getParent()->getPosition(), Vec2(240, 400));
    // (50, 25) is the middle of the 100 x 50 button in its own coordinates, and it must land on
    // the screen centre.
    Vec2 centre = item->convertToWorldSpace(Vec2(50, 25));
    EXPECT_FLOAT_EQ(centre.x, 240);
    EXPECT_FLOAT_EQ(centre.y, 400);
}

TEST_F(MenuTest, AlignmentLeavesThePaddingBetweenItemsCentredOnTheOrigin) {
    MenuItemImage* a = button(40, 10);
    MenuItemImage* b = button(60, 30);
    MenuItemImage* c = button(80, 50);
    Menu* menu = Menu::create(a, b, c);
    // row of 40 + 20 + 60 + 20 + 80 = 220 from x -110
    menu->alignItemsHorizontallyWithPadding(20);
    // Item centres along the row: -110 + 20 = -90, then -50 + 30 = -20 after the first gap, then
    // 30 + 40 = 70 after the second.
    EXPECT_EQ(a->getPosition(), Vec2(-90, 0));
    EXPECT_EQ(b->getPosition(), Vec2(-20, 0));
    EXPECT_EQ(c->getPosition(), Vec2(70, 0));
    // column of 10 + 40 + 30 + 40 + 50 = 170 from y 85, the first item on top
    menu->alignItemsVerticallyWithPadding(40);
    // Item centres down the column: 85 - 5 = 80, then 35 - 15 = 20, then -35 - 25 = -60. The x of
    // the earlier row is set back to 0.
    EXPECT_EQ(a->getPosition(), Vec2(0, 80));
    EXPECT_EQ(b->getPosition(), Vec2(0, 20));
    EXPECT_EQ(c->getPosition(), Vec2(0, -60));
    Menu::create(button(10, 10))->alignItemsHorizontallyWithPadding(140);  // one item: no effect
}

TEST_F(MenuTest, ReleasedOverTheItemActivatesItOnce) {
    MenuItemImage* item = buttonOnScreen();
    // A point well off the centre but inside the button, which reaches to x 290 and y 425.
    h.tap({280, 410});
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_EQ(senders[0], item) << "the sender is the item";
}

TEST_F(MenuTest, PressedPictureShowsWhileTheTouchIsOnTheItem) {
    MenuItemImage* item = buttonOnScreen();
    // Both pictures are checked, because showing the pressed one over a normal one still visible
    // would also be wrong.
    auto pressedShown = [item] {
        return item->getPressedImage()->isVisible() && !item->getNormalImage()->isVisible();
    };
    EXPECT_FALSE(pressedShown());
    h.touchDown({240, 400});
    EXPECT_TRUE(pressedShown());
    // This is 75 above the button's top edge. The touch still belongs to the item, which is why
    // moving back can press it again.
    h.touchMove({240, 500});
    EXPECT_FALSE(pressedShown()) << "moved off";
    h.touchMove({250, 405});
    EXPECT_TRUE(pressedShown()) << "moved back on";
    h.touchUp({250, 405});
    EXPECT_FALSE(pressedShown());
    // Leaving and coming back does not cancel the press: the release over the item decides.
    EXPECT_EQ(senders.size(), 1u);
}

TEST_F(MenuTest, ReleasedElsewhereDoesNothing) {
    MenuItemImage* first = button(100, 50);
    MenuItemImage* second = button(100, 50);
    Menu* menu = Menu::create(first, second);
    // The row is 220 wide, so the first item is centred at 240 - 60 = 180 and the second at 240 +
    // 60 = 300.
    menu->alignItemsHorizontallyWithPadding(20);
    h.scene()->addChild(menu);
    h.touchDown({180, 400});  // on the first
    h.touchUp({240, 600});
    h.touchDown({180, 400});
    // The release counts for the item where the touch began, so ending on a neighbour activates
    // neither of them.
    h.touchUp({300, 400});  // released on the other item
    EXPECT_TRUE(senders.empty());
    EXPECT_FALSE(first->isSelected());
}

TEST_F(MenuTest, ClaimsAndSwallowsOnlyTouchesThatBeginOnAnItem) {
    listenBelow();
    buttonOnScreen();
    h.tap({240, 400});
    EXPECT_EQ(touchesBelow, 0) << "the board under a button never hears its touch";
    h.tap({20, 20});
    EXPECT_EQ(touchesBelow, 1) << "a touch beside the buttons goes on";
}

TEST_F(MenuTest, HiddenOrDisabledItemsTakeNoTouch) {
    listenBelow();
    struct Case {
        const char* why;
        // Both nodes are passed because a case may change the item, its menu or the node above the
        // menu.
        void (*change)(MenuItemImage* item, Node* holder);
    };
    const Case cases[] = {
        {"item hidden", [](MenuItemImage* item, Node*) { item->setVisible(false); }},
        {"item disabled", [](MenuItemImage* item, Node*) { item->setEnabled(false); }},
        {"menu hidden", [](MenuItemImage* item, Node*) { item->getParent()->setVisible(false); }},
        {"ancestor hidden", [](MenuItemImage*, Node* holder) { holder->setVisible(false); }},
    };
    for (const Case& c : cases) {
        senders.clear();
        touchesBelow = 0;
        // Each case gets its own holder, removed at the end, so a button from one case cannot take
        // the touch of the next.
        Node* holder = Node::create();
        h.scene()->addChild(holder);
        c.change(buttonOnScreen(holder), holder);
        h.tap({240, 400});
        EXPECT_TRUE(senders.empty()) << c.why;
        // An item that cannot be pressed must not swallow the touch either, so the listener below
        // hears it.
        EXPECT_EQ(touchesBelow, 1) << c.why;
        holder->removeFromParent();
    }
}

TEST_F(MenuTest, AnItemScalingInRespondsWhereItIsDrawn) {
    Node* panel = Node::create();
    panel->setPosition(240, 400);
    panel->setScale(0.3f);
    h.scene()->addChild(panel);
    MenuItemImage* item = button(100, 50);
    Menu* menu = Menu::create(item);
    // A menu places itself at (240, 400) by default. Inside the panel that would be added to the
    // panel's own position, so it is moved to the panel's origin.
    menu->setPosition(0, 0);
    panel->addChild(menu);
    // At scale 0.3 the button reaches 15 to each side and 7.5 up and down. An offset of 40 lies
    // within the unscaled half-width of 50 but outside the drawn 15.
    h.tap({240 + 40, 400});  // inside the full-size button, outside the drawn one
    EXPECT_TRUE(senders.empty());
    h.tap({240 + 14, 400 + 7});  // inside the drawn 30 x 15 button
    EXPECT_EQ(senders.size(), 1u);
    // A transform scaled to zero has no inverse, so the touch cannot be mapped into the item's
    // space and must count as a miss.
    panel->setScale(0);
    h.tap({240, 400});
    EXPECT_EQ(senders.size(), 1u) << "scaled to nothing, touched nowhere";
}

TEST_F(MenuTest, ACallbackMayRemoveTheDialogHoldingTheMenu) {
    LayerColor* dialog = LayerColor::create(Color4B(0, 0, 0, 160));
    h.scene()->addChild(dialog);
    // The callback removes the dialog that holds the very item running it, so item and menu must
    // stay usable until the touch has been dealt with.
    MenuItemImage* close = MenuItemImage::create(picture(100, 50), nullptr,
                                                 [dialog](Ref*) { dialog->removeFromParent(); });
    dialog->addChild(Menu::create(close));
    // Until a frame has passed, references left from creation could keep the dialog alive and hide
    // a use after its removal.
    h.step();  // only the scene holds the dialog now
    h.tap({240, 400});
    EXPECT_TRUE(h.scene()->getChildren().empty());
    // One more frame runs after the removal, to bring out anything that still refers to the
    // dialog.
    h.step();
}

TEST_F(MenuTest, ToggleAdvancesItsIndexThenCallsBack) {
    std::vector<size_t> seen;
    MenuItemImage* on = MenuItemImage::create(picture(60, 30), nullptr);
    MenuItemImage* off = MenuItemImage::create(picture(70, 30), nullptr);
    // The two state items have no callback of their own; the toggle's callback receives the toggle
    // itself as sender.
    MenuItemToggle* toggle = MenuItemToggle::createWithCallback(
        [&seen](Ref* sender) {
            seen.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex());
        },
        on, off);
    EXPECT_EQ(toggle->getSelectedItem(), on);
    EXPECT_EQ(toggle->getContentSize(), Size(60, 30));
    // Setting the index from code does not call back: the list checked at the end holds entries
    // for the two taps alone.
    toggle->setSelectedIndex(1);
    EXPECT_EQ(toggle->getSelectedItem(), off);
    EXPECT_EQ(toggle->getContentSize(), Size(70, 30));
    EXPECT_EQ(toggle->getChildren().size(), 1u) << "only the shown state is drawn";
    // Two states allow the indices 0 and 1, so 2 is the first value out of range.
    toggle->setSelectedIndex(2);
    EXPECT_EQ(toggle->getSelectedIndex(), 1u) << "out of range changes nothing";

    h.scene()->addChild(Menu::create(toggle));
    // The toggle stands at 1, so the first tap wraps round to 0 and the second goes on to 1.
    // Reading the index before it advanced would give 1, 0 instead.
    h.tap({240, 400});
    h.tap({240, 400});
    EXPECT_EQ(seen, (std::vector<size_t>{0, 1})) << "the callback sees the new state";
}

TEST_F(MenuTest, ItemsAddedLaterAreAlignedAndPressedToo) {
    Menu* menu = Menu::create();
    MenuItemImage* item = button(100, 50);
    menu->addChild(item);
    // A single item stays at the menu's origin, so the tap at the screen centre hits it.
    menu->alignItemsVerticallyWithPadding(10);
    h.scene()->addChild(menu);
    h.tap({240, 400});
    EXPECT_EQ(senders.size(), 1u);
}

}  // namespace
