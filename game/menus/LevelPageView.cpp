/*
 * Shows a mode's levels as buttons on pages that sit side by side on one draggable strip, and
 * turns touches into either paging or a level start. The records are first flattened into a level
 * list, from which the pages and buttons are built. A touch on a button is heard by the button and
 * by the strip behind it, and both report its steps to one shared drag flag. When the touch ends,
 * that flag decides whether the button may act, while the strip glides to the nearest page and the
 * dots follow.
 */
#include "game/menus/LevelPageView.h"

#include <algorithm>
#include <cstdlib>

#include "engine/action/MoveTo.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/event/Event.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/scene/Sprite.h"
#include "game/menus/LevelButton.h"
#include "game/state/GameData.h"
#include "game/state/ModeChoice.h"
#include "game/state/ModeType.h"
#include "game/ui/Navigation.h"

namespace {

constexpr int kLevelsPerPage = 16;
// The dot array in the header has this many places and pageAtStripX() knows no page beyond the
// third, so the three must change together.
constexpr int kMaxPages = 3;
// The strip's length and resting places count in this width, while addPages() spaces the pages by
// their picture's own width, so the picture must be this wide for the two to agree.
constexpr float kPageWidth = 480;
constexpr float kStripY = 150;
// A move step longer than this on either axis makes the touch a drag.
constexpr float kTapTolerance = 10;

// The page a released strip settles on, by how far it was pulled to the left.
int pageAtStripX(float x, int pageCount) {
    // The limits lie halfway between the resting places 0, -480 and -960: a strip let go at -300
    // gives page 2, and so does one at exactly -240.
    const int page = x > -240 ? 1 : x > -720 ? 2 : 3;
    return std::min(page, pageCount);
}

}  // namespace

LevelPageView* LevelPageView::create(Navigation& navigation) {
    auto* view = new LevelPageView(navigation);
    return finishCreate(view, view->init());
}

void LevelPageView::initData() {
    m_levelCount = levelsInMode(GameData::getIns()->getCurrentMode());
    // Rounds up to whole pages: 33 levels give 48 / 16 = 3. No levels still give one page, and 60
    // levels, which would need four, give three.
    m_pageCount = std::clamp((m_levelCount + kLevelsPerPage - 1) / kLevelsPerPage, 1, kMaxPages);
    readLevels(modeRecords());
}

// The run of known levels ends at the first level without a record, even where records
// of later levels exist: every level after it is locked.
void LevelPageView::readLevels(const RecordMap& records) {
    m_levelData.clear();
    bool known = true;
    for (int level = 1; level <= m_levelCount; ++level) {
        // Level 1 counts as known even without a record. With records for 1, 2 and 4, level 3 ends
        // the run, so 4 is entered as locked too.
        known = known && (level == 1 || hasRecord(records, level));
        if (known) {
            m_levelData.emplace_back(level, recordEntry(records, level, RecordField::Lock),
                                     recordEntry(records, level, RecordField::LastScore),
                                     recordEntry(records, level, RecordField::BestScore),
                                     recordEntry(records, level, RecordField::Stars));
        } else {
            m_levelData.emplace_back(level, 1, 0, 0, 0);
        }
    }
}

bool LevelPageView::init() {
    if (!LayerColor::init()) {
        return false;
    }
    // The order matters: the pages need the page count, the strip's listener needs the strip, the
    // buttons need the level list and the pages, and flushDot() needs the dots.
    initData();
    engine::Sprite* title = engine::Sprite::createWithSpriteFrameName("level_pageView_title.png");
    title->setPosition(240, 760);
    addChild(title);
    addPages();
    listenToStrip();
    addButtons();
    addDots();
    flushDot(m_currentPage);
    return true;
}

void LevelPageView::addPages() {
    // Fully transparent, the strip serves as the moving parent of the pages and as the area that
    // takes drags.
    m_strip =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), m_pageCount * kPageWidth, 620);
    for (int i = 0; i < m_pageCount; ++i) {
        engine::Sprite* page = engine::Sprite::createWithSpriteFrameName("level_pageView_bg.png");
        const engine::Size size = page->getContentSize();
        page->setPosition(size.width * i + size.width / 2, size.height / 2);
        m_strip->addChild(page);
        m_pages.push_back(page);
    }
    m_strip->setPosition(0, kStripY);
    addChild(m_strip);
}

void LevelPageView::listenToStrip() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
        return onStripTouchBegan(t);
    };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event*) { onStripTouchMoved(t); };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { onStripTouchEnded(); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, m_strip);
}

// A page is four columns by four rows, numbered left to right, then top to bottom. The
// button listener lets touches through, so the strip behind it pages on a drag.
void LevelPageView::addButtons() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        return onButtonTouchBegan(t, e);
    };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event*) { noteDragStep(t); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) {
        ButtonClickCallback(t, e);
    };
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (size_t j = 0; j < m_levelData.size(); ++j) {
        const size_t p = j / kLevelsPerPage;
        const int s = static_cast<int>(j % kLevelsPerPage);
        // Levels that do not fit on the last page get no button: with three pages, j = 48 gives p
        // = 3 and ends the loop.
        if (p >= m_pages.size()) {
            break;
        }
        const m_LevelData& entry = m_levelData[j];
        LevelButton* button = LevelButton::create(entry.lock != 0, entry.stars, entry.level);
        // The tag carries the level number to ButtonClickCallback().
        button->setTag(entry.level);
        // Each button needs a listener of its own. The clones share the same handlers, which tell
        // the buttons apart by the event's current target.
        dispatcher->addEventListenerWithSceneGraphPriority(listener->clone(), button);
        const float pageHeight = m_pages[p]->getContentSize().height;
        // Whole-number division picks the row: slot 5 is column 1, row 1, so x = 140 and y =
        // pageHeight - 250.
        button->setPosition((s % 4) * 110.0f + 30, pageHeight - (s / 4) * 120.0f - 130);
        m_pages[p]->addChild(button);
        m_buttons.push_back(button);
    }
}

// The dots touch each other, the first at x = 220.
void LevelPageView::addDots() {
    for (int k = 0; k < m_pageCount; ++k) {
        m_dots[k] = engine::Sprite::createWithSpriteFrameName("level_dot_bg.png");
        m_dots[k]->setPosition(m_dots[k]->getContentSize().width * k + 220, 130);
        addChild(m_dots[k]);
    }
}

void LevelPageView::flushDot(int page) {
    for (engine::Sprite* dot : m_dots) {
        // With fewer than three pages the remaining entries stay null.
        if (dot) {
            dot->setSpriteFrame("level_dot_bg.png");
        }
    }
    if (page >= 1 && page <= m_pageCount && m_dots[page - 1]) {
        m_dots[page - 1]->setSpriteFrame("level_dot_s.png");
    }
}

bool LevelPageView::onStripTouchBegan(engine::Touch* touch) {
    if (!m_strip->containsWorldPoint(touch->getLocation())) {
        return false;
    }
    const engine::Vec2 local = m_strip->convertToNodeSpace(touch->getLocation());
    engine::log("sprite began... x = %f, y = %f", local.x, local.y);
    return true;
}

// The strip follows the finger sideways while it is within a page's reach of either
// end; the test looks at where it was before the step, so one step may carry it a
// little beyond, and it then stays until the touch ends.
void LevelPageView::onStripTouchMoved(engine::Touch* touch) {
    const float x = m_strip->getPositionX();
    // With three pages the strip moves while x lies between -1060 and 100. At 95, a step of 20
    // takes it to 115, where further steps no longer move it.
    if (x < 100 && x > (1 - m_pageCount) * kPageWidth - 100) {
        m_strip->setPositionX(x + touch->getDelta().x);
    }
    noteDragStep(touch);
}

void LevelPageView::onStripTouchEnded() {
    // This also runs after a touch that never moved; a strip resting at -480 then simply settles
    // on page 2 again.
    const int page = pageAtStripX(m_strip->getPositionX(), m_pageCount);
    m_strip->runAction(engine::MoveTo::create(0.2f, {-(page - 1) * kPageWidth, kStripY}));
    m_currentPage = page;
    flushDot(page);
    // A drag that began beside the buttons gets no ButtonClickCallback(), so without this reset
    // the next tap on a button would be taken for a drag.
    m_isDrag = false;
}

bool LevelPageView::onButtonTouchBegan(engine::Touch* touch, engine::Event* event) {
    auto* button = static_cast<LevelButton*>(event->getCurrentTarget());
    if (!button->containsWorldPoint(touch->getLocation())) {
        return false;
    }
    button->getIcon()->setScale(0.9f);
    button->setIsSelect(true);
    return true;
}

void LevelPageView::noteDragStep(engine::Touch* touch) {
    const engine::Vec2 step = touch->getDelta();
    // Each step is judged alone and not added up: ten steps of 4 are no drag, a single step of 11
    // is. Once set, the flag holds until a touch ends.
    if (std::abs(step.x) > kTapTolerance || std::abs(step.y) > kTapTolerance) {
        m_isDrag = true;
    }
}

void LevelPageView::ButtonClickCallback(engine::Touch*, engine::Event* event) {
    // Finds the button marked by onButtonTouchBegan() and restores it before any return below, so
    // a drag or a locked level does not leave it shrunk.
    auto pressed = std::find_if(m_buttons.begin(), m_buttons.end(),
                                [](LevelButton* button) { return button->getIsSelect(); });
    if (pressed != m_buttons.end()) {
        (*pressed)->getIcon()->setScale(1.0f);
        (*pressed)->setIsSelect(false);
    }
    // This relies on the button hearing the end of the touch before the strip does, since
    // onStripTouchEnded() clears the flag as well.
    if (m_isDrag) {
        m_isDrag = false;
        return;
    }
    const int level = event->getCurrentTarget()->getTag();
    if (level < 1 || level > static_cast<int>(m_levelData.size())) {
        return;
    }
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    if (m_levelData[level - 1].lock != 0) {
        engine::log("Level Is Lock!");
        audio->playEffect("music/find_error.ogg");
        return;
    }
    GameData* data = GameData::getIns();
    if (data->getNeedSound()) {
        audio->playEffect("music/selection_menu.ogg");
    }
    m_navigation->startLevel(level);
}
