#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

#include "bench/support/Floor.h"
#include "bench/support/Median.h"
#include "bench/support/TimedRenderer.h"
#include "engine/base/Vec2.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "tests/harness/Harness.h"

namespace benchsupport {

/// The frames a benchmark plays, run by run (one run an iteration): each frame whole (the
/// director's step: timers, actions, particles, drawing), its drawing alone, and a floor
/// drawn right after it, so that the floors and the frames they divide are timed in the
/// same stretch of the run.
class FrameTimes {
public:
    /// Times the drawing through `renderer`, the director's, and floors with `floor`.
    FrameTimes(TimedRenderer& renderer, Floor& floor) : m_renderer(renderer), m_floor(floor) {}

    /// Starts the frames of the next run.
    void startRun() { m_runStarts.push_back(m_frames.size()); }
    /// Steps the director one frame of the harness's frame time, timed with the board's
    /// handling of `tap` (design units) when there is one, then a floor.
    void step(std::optional<engine::Vec2> tap = std::nullopt) {
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        engine::Director* director = engine::Director::getInstance();
        if (tap) {
            director->getView()->designTouchBegan(0, *tap);
            director->getView()->designTouchEnded(0, *tap);
        }
        director->stepFrame(harness::Harness::kFrameTime);
        m_frames.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        m_draws.push_back(m_renderer.lastFrameSeconds());
        m_floors.push_back(m_floor.time());
    }
    /// Seconds of this run's frames, whole.
    double runSeconds() const {
        double total = 0;
        for (size_t i = m_runStarts.empty() ? 0 : m_runStarts.back(); i < m_frames.size(); ++i) {
            total += m_frames[i];
        }
        return total;
    }
    /// Sets the counters: the median whole frame (`median_ms`) and the worst (`worst_ms`:
    /// each run's worst frame, the median over the runs, so that one stall of the machine
    /// does not make the figure; beside it `worst_of_all_ms`, the worst frame of every run),
    /// the median drawing (`draw_median_ms`), the median floor (`floor_ms`), and the medians
    /// over the floor's (`x_floor` whole, `draw_x_floor`).
    void report(benchmark::State& state) const {
        std::vector<double> worst;
        for (size_t run = 0; run < m_runStarts.size(); ++run) {
            size_t end = run + 1 < m_runStarts.size() ? m_runStarts[run + 1] : m_frames.size();
            if (end > m_runStarts[run]) {
                worst.push_back(
                    *std::max_element(m_frames.begin() + m_runStarts[run], m_frames.begin() + end));
            }
        }
        const double floor = median(m_floors);
        state.counters["median_ms"] = median(m_frames) * 1e3;
        state.counters["worst_ms"] = median(worst) * 1e3;
        state.counters["worst_of_all_ms"] =
            worst.empty() ? 0 : *std::max_element(worst.begin(), worst.end()) * 1e3;
        state.counters["draw_median_ms"] = median(m_draws) * 1e3;
        state.counters["floor_ms"] = floor * 1e3;
        state.counters["x_floor"] = median(m_frames) / floor;
        state.counters["draw_x_floor"] = median(m_draws) / floor;
        state.counters["frames"] = static_cast<double>(m_frames.size());
    }

private:
    TimedRenderer& m_renderer;
    Floor& m_floor;
    std::vector<double> m_frames;
    std::vector<double> m_draws;
    std::vector<double> m_floors;
    std::vector<size_t> m_runStarts;  // the first frame of each run
};

}  // namespace benchsupport
