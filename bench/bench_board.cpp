// The board's cost as a player feels it: one accepted tap on a group of 20 tiles, from
// the touch to the end of the refill (no drawing; the figure is median_us, against
// goal_us), the check for a dead board that every rest makes, and a long headless session
// of 10,000 pops whose live objects and memory must not grow (live_growth and
// rss_growth_kib against goal_growth). The engine's log goes to a sink that drops it, so a
// tap costs the same wherever standard error points.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/board/BoardRules.h"
#include "game/board/LevelModel.h"
#include "game/board/PopNode.h"
#include "game/board/PopNodeLayer.h"
#include "game/state/GameData.h"
#include "tests/harness/BoardDrawing.h"
#include "tests/harness/Harness.h"

namespace {

using engine::Vec2;

// Rows 0 and 1 and six cells of row 2 in colour 1: a group of 20, which nothing else
// joins; above it five groups of 2s and 3s to pop first for a combo, which only move the
// tiles above them.
const std::vector<std::string> kGroupOf20 = {
    "2221333", "3331222", "2222333", "3232323", "2323232", "1111112", "1111111", "1111111",
};
// The five groups, popped from the top down.
const CellPos kComboPops[] = {{7, 0}, {7, 4}, {6, 0}, {6, 4}, {5, 0}};

// A level of three colours on the board of the group of 20, as level 1 of mode 1 has them.
LevelModel levelOfTheGroupOf20() {
    LevelSetup setup;
    setup.colours = 3;
    setup.seed = 1767225600;
    setup.soundOn = true;
    LevelModel level(setup, harness::boardOf(kGroupOf20));
    level.start();
    return level;
}

// A headless engine showing that level with its board at (10, 90), its clock stepped with
// the frames as the game scene steps it.
struct Session {
    harness::Harness harness;
    LevelModel level = levelOfTheGroupOf20();
    PopNodeLayer* board = nullptr;

    Session() {
        engine::setLogSink([](const std::string&) {}, false);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/all.plist");
        GameData::getIns()->setNeedSound(true);
        engine::Scene* scene = engine::Scene::create();
        board = PopNodeLayer::create(level);
        board->setPosition(10, 90);
        scene->addChild(board, 0, 6);
        engine::Director::getInstance()->getScheduler()->schedule(
            [this](float dt) { board->apply(level.step(dt)); }, scene, 0, "level");
        harness.run(scene);
    }
    ~Session() {
        harness.step();
        engine::Director::getInstance()->reset();
        engine::SpriteFrameCache::destroyInstance();
        GameData::delIns();
        engine::setLogSink({});
    }
    static Vec2 cellCentre(CellPos cell) {
        return Vec2(10 + 68.0f * cell.col + 34, 90 + 68.0f * cell.row + 34);
    }
};

// The level of the group of 20 after `combo` pops in a row, at rest.
LevelModel levelAtCombo(int combo) {
    LevelModel level = levelOfTheGroupOf20();
    for (int i = 0; i < combo; ++i) {
        level.tap(kComboPops[i]);
        level.step(0.5f);
    }
    return level;
}

// Puts the level and the board back to rest, untimed: the level at `at`, the tiles
// painted as its cells and standing on them without animations, and none of the last
// tap's bursts or feedback.
void resetBoard(Session& session, const LevelModel& at) {
    PopNodeLayer* board = session.board;
    session.level = at;
    board->FixMove(0);
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 7; ++c) {
            PopNode* tile = board->getNode(r, c);
            tile->stopAllActions();
            tile->getSprite()->stopAllActions();
            tile->setType(
                static_cast<PopNode::m_iconType>(session.level.cells().at({r, c}).colour));
        }
    }
    std::vector<engine::Node*> leftovers;
    for (engine::Node* child : board->getChildren()) {
        if (!dynamic_cast<PopNode*>(child) && child != board->getWarning()) {
            leftovers.push_back(child);
        }
    }
    for (engine::Node* node : leftovers) {
        node->removeFromParent();
    }
    session.harness.clearSounds();
    session.harness.step();
}

void BM_AcceptedTapOnAGroupOf20(benchmark::State& state) {
    Session session;
    const LevelModel atRest = levelAtCombo(static_cast<int>(state.range(0)));
    std::vector<double> micros;
    for (auto _ : state) {
        resetBoard(session, atRest);
        const Vec2 tap = Session::cellCentre({0, 3});
        auto start = std::chrono::steady_clock::now();
        session.harness.touchDown(tap);
        auto end = std::chrono::steady_clock::now();
        session.harness.touchUp(tap);
        if (session.board->getSelectNodes().size() != 20) {
            state.SkipWithError("the tap did not pop the group of 20");
            break;
        }
        std::chrono::duration<double> took = end - start;
        state.SetIterationTime(took.count());
        micros.push_back(took.count() * 1e6);
    }
    if (!micros.empty()) {
        std::sort(micros.begin(), micros.end());
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    }
    state.counters["goal_us"] = 20;
}
// Combo 0 before the tap shows no feedback; combo 5 shows the count, the picture and a
// praise word as well.
BENCHMARK(BM_AcceptedTapOnAGroupOf20)
    ->ArgName("combo_before")
    ->Arg(0)
    ->Arg(5)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The dead-board check at every rest, on the largest board, 9 x 7 in seven colours, with no
// group anywhere, so it looks at every cell (the figure is the time column, against
// goal_us).
void BM_DeadBoardCheckOn9x7(benchmark::State& state) {
    const BoardCells dead = harness::boardOf({"1234567", "2345671", "3456712", "4567123", "5671234",
                                              "6712345", "7123456", "1234567", "2345671"});
    for (auto _ : state) {
        benchmark::DoNotOptimize(holdsGroup(dead));
    }
    if (holdsGroup(dead)) {
        state.SkipWithError("the board holds a group");
    }
    state.counters["goal_us"] = 2;
}
BENCHMARK(BM_DeadBoardCheckOn9x7)->Unit(benchmark::kNanosecond);

long residentKiB() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The largest group on the board, found as a player would, or nothing.
std::optional<CellPos> largestGroup(const LevelModel& level) {
    BoardCells cells = level.cells();
    std::optional<CellPos> best;
    size_t bestSize = 2;
    for (int r = 0; r < cells.rows; ++r) {
        for (int c = 0; c < cells.cols; ++c) {
            if (cells.at({r, c}).marked) {
                continue;
            }
            cells.at({r, c}).marked = true;
            std::vector<CellPos> group{{r, c}};
            searchGroup(cells, {r, c}, cells.at({r, c}).colour, group);
            if (group.size() > bestSize) {
                bestSize = group.size();
                best = CellPos{r, c};
            }
        }
    }
    return best;
}

// One pop: the largest group, or the colour prop when the board has none; then the
// half second of rest, stepped frame by frame.
void popOnce(Session& session) {
    if (std::optional<CellPos> group = largestGroup(session.level)) {
        session.harness.tap(Session::cellCentre(*group));
    } else {
        session.board->RemoveOneColor(0);
    }
    session.harness.clearSounds();  // the engine's record of sounds is not the board's
    session.harness.advance(0.5f);
}

void BM_TenThousandPops(benchmark::State& state) {
    for (auto _ : state) {
        Session session;
        std::vector<PopNode*> built = session.harness.findAll<PopNode>(session.board);
        const std::set<PopNode*> tiles(built.begin(), built.end());
        long liveAfter100 = 0;
        long rssAfter100 = 0;
        long rssAfter1000 = 0;
        bool sameTiles = true;
        for (int pop = 1; pop <= 10000; ++pop) {
            popOnce(session);
            if (pop == 100) {
                session.harness.advance(2.0f);  // let the last bursts finish
                liveAfter100 = engine::Ref::liveCount();
                rssAfter100 = residentKiB();
            }
            if (pop == 1000) {
                rssAfter1000 = residentKiB();
            }
            if (pop % 500 == 0) {
                std::vector<PopNode*> now = session.harness.findAll<PopNode>(session.board);
                sameTiles = sameTiles && std::set<PopNode*>(now.begin(), now.end()) == tiles;
            }
        }
        session.harness.advance(2.0f);
        state.counters["live_after_100"] = liveAfter100;
        state.counters["live_after_10000"] = engine::Ref::liveCount();
        state.counters["rss_kib_after_100"] = rssAfter100;
        state.counters["rss_kib_after_1000"] = rssAfter1000;
        state.counters["rss_kib_after_10000"] = residentKiB();
        state.counters["score"] = session.level.score();
        state.counters["live_growth"] = engine::Ref::liveCount() - liveAfter100;
        state.counters["rss_growth_kib"] = residentKiB() - rssAfter100;
        state.counters["goal_growth"] = 0;
        if (!sameTiles) {
            state.SkipWithError("the board's tiles changed during play");
        } else if (engine::Ref::liveCount() != liveAfter100) {
            state.SkipWithError("live objects grew over the session");
        }
    }
}
BENCHMARK(BM_TenThousandPops)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
