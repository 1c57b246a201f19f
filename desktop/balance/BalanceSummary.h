#pragma once

#include <array>
#include <string>
#include <vector>

#include "desktop/PlayRow.h"

/// The plays of one level by one bot, summed up.
struct LevelSummary {
    int mode = 0;
    int level = 0;
    std::string policy;
    int target = 0;
    int colours = 0;
    int plays = 0;
    /// The share of plays that passed, 0 to 1.
    double passRate = 0;
    /// How many plays ended with 0, 1, 2 and 3 stars.
    std::array<int, 4> stars{};
    /// Score / target: the lowest, the 10th, 25th, 50th, 75th and 90th percentiles and the
    /// highest.
    double ratioMin = 0, ratioP10 = 0, ratioP25 = 0, ratioMedian = 0, ratioP75 = 0, ratioP90 = 0,
           ratioMax = 0;
    double meanScore = 0;
    /// The seconds of play on a board without a group of three, on average a play.
    double meanDeadSeconds = 0;
};

/// Returns the value below which a share `q` (0 to 1) of the sorted `values` lie, between
/// neighbouring values by linear interpolation; 0 for no values.
double quantile(const std::vector<double>& sorted, double q);

/// Returns one summary per mode, level and policy of `rows`, in the order they first
/// appear in `rows`.
std::vector<LevelSummary> summarise(const std::vector<PlayRow>& rows);

/// Returns the CSV header line of the summaries (no line end).
std::string levelCsvHeader();
/// Returns `summary` as one CSV line in the header's order (no line end).
std::string toCsvLine(const LevelSummary& summary);
