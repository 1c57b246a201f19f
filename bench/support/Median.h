#pragma once

#include <algorithm>
#include <vector>

namespace benchsupport {

/// The middle of `values` (the upper of the two middle ones of an even count); 0 for none.
inline double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

}  // namespace benchsupport
