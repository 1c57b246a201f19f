/*
 * Turns the client's callbacks into text tokens and collected body bytes, and calls the client's
 * update() until a condition holds. The log has no lock, so events must be raised on the thread
 * that reads it.
 */
#include "tests/net/support/HttpEventLog.h"

#include <chrono>
#include <cstdint>
#include <thread>

namespace nettest {

void HttpEventLog::callback(void* self, net::HTTPNOTIFY event, void* param) {
    HttpEventLog& log = *static_cast<HttpEventLog*>(self);
    switch (event) {
        case net::HTTP_NOTIFY_LENGTH:
            // The length is carried in the pointer value itself, so param must not be dereferenced
            // here.
            log.add("length " + std::to_string(reinterpret_cast<intptr_t>(param)));
            break;
        case net::HTTP_NOTIFY_DATA: {
            const net::HTTP_PIECE& piece = *static_cast<net::HTTP_PIECE*>(param);
            log.add("data " + std::to_string(piece.len));
            // Copied with an explicit length, so NUL bytes in the body are kept.
            log.m_body.append(reinterpret_cast<const char*>(piece.data), piece.len);
            break;
        }
        case net::HTTP_NOTIFY_COMPLETE:
            log.add("complete");
            break;
        case net::HTTP_NOTIFY_ERROR:
            log.add("error");
            break;
        case net::HTTP_NOTIFY_CLOSED:
            log.add("closed");
            break;
        default:
            log.add("event " + std::to_string(event));
            break;
    }
    if (event == net::HTTP_NOTIFY_COMPLETE || event == net::HTTP_NOTIFY_ERROR ||
        event == net::HTTP_NOTIFY_CLOSED) {
        log.m_finished = true;
    }
    // Runs last, so the hook already sees this event in the log and finished() up to date, and the
    // events of a request it starts are listed after this one.
    if (log.onEvent) {
        log.onEvent(event);
    }
}

std::string HttpEventLog::events() const {
    std::string text;
    for (const std::string& token : m_events) {
        text += (text.empty() ? "" : ", ") + token;
    }
    return text;
}

bool driveUntil(net::HttpClient& client, const std::function<bool()>& done, int timeoutMs,
                int graceMs) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // The largest time point means that done() has not held yet, and it also never ends the loop.
    // Once done() holds it is not asked again: with graceMs 50, a condition met after 20 ms ends
    // the loop at about 70 ms.
    Clock::time_point graceEnd = Clock::time_point::max();
    while (Clock::now() < deadline && Clock::now() < graceEnd) {
        if (graceEnd == Clock::time_point::max() && done()) {
            graceEnd = Clock::now() + std::chrono::milliseconds(graceMs);
        }
        // Sleeps only when update() returns false, so successive events are handled without delay.
        if (!client.update(0)) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    return graceEnd != Clock::time_point::max();
}

bool driveUntilFinished(net::HttpClient& client, HttpEventLog& log, int timeoutMs, int graceMs) {
    return driveUntil(
        client, [&log] { return log.finished(); }, timeoutMs, graceMs);
}

}  // namespace nettest
