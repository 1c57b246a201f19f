#pragma once

#include <vector>

#include "engine/scene/LayerColor.h"
#include "game/state/LevelRecord.h"

class LevelButton;
class Navigation;

namespace engine {
class Event;
class Sprite;
class Touch;
}  // namespace engine

/// The levels of the session's current mode as level buttons, 16 to a page (at most
/// three pages) on a strip that the player drags sideways, with a dot per page below.
/// Which levels are open comes from the mode's records, cached in the session. Tapping
/// an open level starts it; a drag pages the view and starts nothing.
class LevelPageView : public engine::LayerColor {
public:
    /// One level as the view knows it from the records.
    struct m_LevelData {
        m_LevelData(int level, int lock, int score, int bestScore, int stars)
            : level(level), lock(lock), score(score), bestScore(bestScore), stars(stars) {}
        int level;      // from 1
        int lock;       // 0 = playable
        int score;      // last finished play
        int bestScore;  // best passing play
        int stars;      // 0 to 3
    };

    /// Returns a new autoreleased view of the current mode that starts levels through
    /// `navigation` (which must outlive it), or null.
    static LevelPageView* create(Navigation& navigation);

    /// Reads the levels and builds the pages, buttons and dots; false only when the
    /// layer cannot be made.
    bool init() override;
    /// Fills the level count, page count and level list of the current mode from the
    /// session's cached records, reading the mode's file only when none are cached.
    void initData();
    /// Ends a touch on a level button: a tap on an open level starts it, on a locked one
    /// plays the error sound; a drag only lets the button go.
    void ButtonClickCallback(engine::Touch* touch, engine::Event* event);
    /// Shows page `page` (from 1) as the current one in the dot row.
    void flushDot(int page);

    /// Returns the page shown, from 1.
    int getCurrentPage() const { return m_currentPage; }
    /// Returns the number of pages.
    int getPageCount() const { return m_pageCount; }
    /// Returns the levels in order, level 1 first.
    const std::vector<m_LevelData>& getLevelData() const { return m_levelData; }
    /// Returns the strip that holds the pages (owned by the view).
    engine::LayerColor* getStrip() const { return m_strip; }

private:
    explicit LevelPageView(Navigation& navigation) : m_navigation(&navigation) {}
    void readLevels(const RecordMap& records);
    void addPages();
    void addButtons();
    void addDots();
    void listenToStrip();
    bool onStripTouchBegan(engine::Touch* touch);
    void onStripTouchMoved(engine::Touch* touch);
    void onStripTouchEnded();
    bool onButtonTouchBegan(engine::Touch* touch, engine::Event* event);
    void noteDragStep(engine::Touch* touch);

    int m_currentPage = 1;
    int m_pageCount = 2;
    engine::LayerColor* m_strip = nullptr;  // owned by the view
    std::vector<engine::Sprite*> m_pages;   // owned by the strip
    std::vector<LevelButton*> m_buttons;    // owned by their pages
    std::vector<m_LevelData> m_levelData;
    int m_levelCount = 0;
    bool m_isDrag = false;
    engine::Sprite* m_dots[3] = {};  // owned by the view
    Navigation* m_navigation;
};
