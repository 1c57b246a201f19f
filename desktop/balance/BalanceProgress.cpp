/*
 * Turns the counts of a run into report lines on a C stream: a bar rewritten in place on a
 * terminal, plain lines elsewhere. The caller passes in the elapsed seconds, as no clock is read
 * here. An update first decides whether a report is due, then the text is built by a static
 * function that touches no state. A note forgets the last redraw time, so the next update draws
 * the bar again at once.
 */
#include "desktop/balance/BalanceProgress.h"

#include <cmath>

namespace {

constexpr int kBarWidth = 30;
constexpr double kRedrawSeconds = 0.1;

}  // namespace

BalanceProgress::BalanceProgress(long total, std::FILE* out, bool terminal)
    : m_total(total), m_out(out), m_terminal(terminal) {}

std::string BalanceProgress::describe(long done, long failed, long total, double seconds,
                                      int barWidth) {
    std::string text;
    if (barWidth > 0) {
        // 12 of 40 plays at width 30 give 360 / 40 = 9 '#' and 21 '-'. An empty plan shows a full
        // bar instead of dividing by zero.
        const long filled = total > 0 ? done * barWidth / total : barWidth;
        text = "[" + std::string(filled, '#') + std::string(barWidth - filled, '-') + "] ";
    }
    const double rate = seconds > 0 ? done / seconds : 0;
    char numbers[128];
    // With no time gone or no play done there is no rate to divide by, so the time left is
    // dropped.
    if (rate > 0) {
        const long left = std::lround((total - done) / rate);
        std::snprintf(numbers, sizeof numbers, "%ld/%ld plays, %.1f plays/s, %ld s left", done,
                      total, rate, left);
    } else {
        std::snprintf(numbers, sizeof numbers, "%ld/%ld plays", done, total);
    }
    text += numbers;
    if (failed > 0) {
        text += ", " + std::to_string(failed) + " failed";
    }
    return text;
}

void BalanceProgress::show(long done, long failed, double seconds) {
    const std::string text = describe(done, failed, m_total, seconds, m_terminal ? kBarWidth : 0);
    if (m_terminal) {
        // The spaces wipe what a longer line before left behind.
        std::fprintf(m_out, "\rpoprush: balance %s   ", text.c_str());
    } else {
        std::fprintf(m_out, "poprush: balance %s\n", text.c_str());
    }
    std::fflush(m_out);
}

void BalanceProgress::update(long done, long failed, double seconds) {
    if (m_terminal) {
        if (m_shownAt < 0 || seconds - m_shownAt >= kRedrawSeconds) {
            m_shownAt = seconds;
            show(done, failed, seconds);
        }
        return;
    }
    // With 40 plays the first line comes at 4. A jump to 13 sets the next tenth to 130 / 40 + 1 =
    // 4, so the next line waits for 16. The full count is left to finish().
    if (m_total > 0 && done * 10 >= m_nextTenth * m_total && done < m_total) {
        m_nextTenth = done * 10 / m_total + 1;
        show(done, failed, seconds);
    }
}

void BalanceProgress::note(const std::string& line) {
    // On a terminal the bar's line is wiped first and the bar drawn again at the next update.
    std::fprintf(m_out, m_terminal ? "\r\033[K%s\n" : "%s\n", line.c_str());
    std::fflush(m_out);
    m_shownAt = -1;
}

void BalanceProgress::finish(long done, long failed, double seconds) {
    show(done, failed, seconds);
    if (m_terminal) {
        std::fputc('\n', m_out);
    }
}
