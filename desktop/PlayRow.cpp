/*
 * Turns a finished play into one line of text and back, so that a row can pass between processes
 * and into a table. The header, the writer and the reader each spell out the same thirteen columns
 * by hand, so a new column has to go into all three at the same place.
 */
#include "desktop/PlayRow.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "desktop/bots/Policies.h"

std::string playCsvHeader() {
    return "mode,level,bot,seed,target,score,stars,passed,taps,groups_popped,combo_peak,colours,"
           "dead_seconds";
}

std::string toCsvLine(const PlayRow& row) {
    const long long numbers[] = {row.play.seed,
                                 row.target,
                                 row.score,
                                 row.stars,
                                 row.passed ? 1 : 0,
                                 row.tally.taps,
                                 row.tally.groupsPopped,
                                 row.tally.comboPeak,
                                 row.colours};
    std::string line = std::to_string(row.play.mode) + ',' + std::to_string(row.play.level) + ',' +
                       row.play.policy;
    for (long long number : numbers) {
        line += ',' + std::to_string(number);
    }
    char seconds[32];
    // Two decimals are kept, so 1.234 seconds reads back as 1.23.
    std::snprintf(seconds, sizeof seconds, ",%.2f", row.deadSeconds);
    return line + seconds;
}

bool fromCsvLine(const std::string& line, PlayRow& row) {
    std::vector<std::string> fields;
    for (std::size_t start = 0; start < line.size();) {
        std::size_t end = std::min(line.find(',', start), line.size());
        fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    // The policy name must be one that makePolicy() accepts; the policy made here is only tested
    // and dropped.
    if (fields.size() != 13 || !makePolicy(fields[2], 0)) {
        return false;
    }
    double deadSeconds = 0;
    char end = 0;
    // The %c catches anything after the number: "1.50" converts one item and passes, "1.50x"
    // converts two and an empty field none, so both fail.
    if (std::sscanf(fields[12].c_str(), "%lf%c", &deadSeconds, &end) != 1) {
        return false;
    }
    long long numbers[11];
    // Skips fields 2 (the policy) and 12 (the seconds), so numbers[2] is field 3, the seed.
    const int numberFields[] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    for (int i = 0; i < 11; ++i) {
        if (std::sscanf(fields[numberFields[i]].c_str(), "%lld%c", &numbers[i], &end) != 1) {
            return false;
        }
    }
    row.play = {static_cast<int>(numbers[0]), static_cast<int>(numbers[1]), fields[2],
                static_cast<std::time_t>(numbers[2])};
    row.target = static_cast<int>(numbers[3]);
    row.score = static_cast<int>(numbers[4]);
    row.stars = static_cast<int>(numbers[5]);
    row.passed = numbers[6] != 0;
    row.tally = {static_cast<int>(numbers[7]), static_cast<int>(numbers[8]),
                 static_cast<int>(numbers[9])};
    row.colours = static_cast<int>(numbers[10]);
    row.deadSeconds = deadSeconds;
    return true;
}
