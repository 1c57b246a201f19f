/*
 * Condenses play rows into one set of figures per mode, level and policy. summarise() groups the
 * rows, summariseLevel() works out the rates, means and score ratios of one group, and quantile()
 * reads percentiles from the sorted ratios.
 */
#include "desktop/balance/BalanceSummary.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

namespace {

using LevelKey = std::tuple<int, int, std::string>;

// Needs at least one play, as it reads the first element and divides by the count. Target and
// colours are taken from the first play, on the assumption that the whole group shares them.
LevelSummary summariseLevel(const std::vector<const PlayRow*>& plays) {
    const PlayRow& first = *plays.front();
    LevelSummary s;
    s.mode = first.play.mode;
    s.level = first.play.level;
    s.policy = first.play.policy;
    s.target = first.target;
    s.colours = first.colours;
    s.plays = static_cast<int>(plays.size());
    std::vector<double> ratios;
    int passed = 0;
    double scores = 0;
    double deadSeconds = 0;
    for (const PlayRow* play : plays) {
        passed += play->passed ? 1 : 0;
        // Clamped so that a star count outside 0 to 3 can't index past the array.
        ++s.stars[std::clamp(play->stars, 0, 3)];
        scores += play->score;
        deadSeconds += play->deadSeconds;
        // A play without a positive target counts as ratio 0 instead of dividing by zero.
        ratios.push_back(play->target > 0 ? static_cast<double>(play->score) / play->target : 0);
    }
    std::sort(ratios.begin(), ratios.end());
    s.passRate = static_cast<double>(passed) / s.plays;
    s.meanScore = scores / s.plays;
    s.meanDeadSeconds = deadSeconds / s.plays;
    s.ratioMin = ratios.front();
    s.ratioP10 = quantile(ratios, 0.10);
    s.ratioP25 = quantile(ratios, 0.25);
    s.ratioMedian = quantile(ratios, 0.50);
    s.ratioP75 = quantile(ratios, 0.75);
    s.ratioP90 = quantile(ratios, 0.90);
    s.ratioMax = ratios.back();
    return s;
}

}  // namespace

double quantile(const std::vector<double>& sorted, double q) {
    if (sorted.empty()) {
        return 0;
    }
    // Five values and q 0.10 give position 0.4, which is 40 % of the way from the first value to
    // the second. With q 1 the position is 4, which has no upper neighbour, so the last value is
    // returned.
    const double position = q * static_cast<double>(sorted.size() - 1);
    const size_t below = static_cast<size_t>(position);
    if (below + 1 >= sorted.size()) {
        return sorted.back();
    }
    const double part = position - static_cast<double>(below);
    return sorted[below] + part * (sorted[below + 1] - sorted[below]);
}

std::vector<LevelSummary> summarise(const std::vector<PlayRow>& rows) {
    // The map sorts by key, so this list remembers which group appeared first.
    std::vector<LevelKey> order;
    // The lists point into rows instead of copying them. A list is made only for a row that then
    // joins it, so none is empty when summariseLevel() gets it.
    std::map<LevelKey, std::vector<const PlayRow*>> plays;
    for (const PlayRow& row : rows) {
        LevelKey key{row.play.mode, row.play.level, row.play.policy};
        std::vector<const PlayRow*>& list = plays[key];
        if (list.empty()) {
            order.push_back(key);
        }
        list.push_back(&row);
    }
    std::vector<LevelSummary> summaries;
    for (const LevelKey& key : order) {
        summaries.push_back(summariseLevel(plays[key]));
    }
    return summaries;
}

std::string levelCsvHeader() {
    return "mode,level,bot,target,colours,plays,pass_rate,stars0,stars1,stars2,stars3,ratio_min,"
           "ratio_p10,ratio_p25,ratio_median,ratio_p75,ratio_p90,ratio_max,mean_score,"
           "mean_dead_seconds";
}

std::string toCsvLine(const LevelSummary& s) {
    char line[512];
    std::snprintf(line, sizeof line,
                  "%d,%d,%s,%d,%d,%d,%.4f,%d,%d,%d,%d,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.1f,%.2f",
                  s.mode, s.level, s.policy.c_str(), s.target, s.colours, s.plays, s.passRate,
                  s.stars[0], s.stars[1], s.stars[2], s.stars[3], s.ratioMin, s.ratioP10,
                  s.ratioP25, s.ratioMedian, s.ratioP75, s.ratioP90, s.ratioMax, s.meanScore,
                  s.meanDeadSeconds);
    return line;
}
