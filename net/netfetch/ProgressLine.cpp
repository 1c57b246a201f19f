/*
 * Measures a download's speed from timed byte counts and lays out the text that shows it. sample()
 * feeds a sliding window that speed() reads, while format() and humanBytes() use no stored state,
 * so the caller passes the speed in.
 */
#include "net/netfetch/ProgressLine.h"

#include <algorithm>
#include <cstdio>

namespace net {

void ProgressLine::sample(Clock::time_point now, long long received) {
    m_samples.emplace_back(now, received);
    // Drops the oldest sample once the one after it is a full second old, but never goes below
    // two. With samples at 0, 0.4, 1.1 and 1.5 s, the one at 0 goes and 0.4 stays, so the speed
    // covers 1.1 s.
    while (m_samples.size() > 2 && now - m_samples[1].first >= std::chrono::seconds(1)) {
        m_samples.pop_front();
    }
}

double ProgressLine::speed() const {
    if (m_samples.size() < 2) {
        return 0;
    }
    std::chrono::duration<double> span = m_samples.back().first - m_samples.front().first;
    long long bytes = m_samples.back().second - m_samples.front().second;
    return span.count() > 0 ? bytes / span.count() : 0;
}

std::string ProgressLine::humanBytes(double bytes) {
    const char* units[] = {"B", "KB", "MB", "GB", "TB"};
    int unit = 0;
    while (bytes >= 1024 && unit < 4) {
        bytes /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", bytes, units[unit]);
    return text;
}

std::string ProgressLine::format(long long received, long long total, double speed, int width) {
    std::string figures;
    if (total > 0) {
        int percent = static_cast<int>(std::min(received * 100 / total, 100LL));
        char text[96];
        std::snprintf(text, sizeof text, "%3d%%  %s / %s  %s/s", percent,
                      humanBytes(static_cast<double>(received)).c_str(),
                      humanBytes(static_cast<double>(total)).c_str(), humanBytes(speed).c_str());
        figures = text;
        // The 3 stands for both brackets and the space, so bar and figures together fill `width`
        // exactly.
        int barWidth = width - static_cast<int>(figures.size()) - 3;
        if (barWidth >= 10) {
            int filled = static_cast<int>(
                std::min(received * barWidth / total, static_cast<long long>(barWidth)));
            figures = "[" + std::string(filled, '#') + std::string(barWidth - filled, '.') + "] " +
                      figures;
        }
    } else {
        figures = humanBytes(static_cast<double>(received)) + "  " + humanBytes(speed) + "/s";
    }
    if (static_cast<int>(figures.size()) > width && width > 0) {
        figures.resize(width);
    }
    return figures;
}

}  // namespace net
