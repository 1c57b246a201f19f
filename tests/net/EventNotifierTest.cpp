/*
 * Checks how the shared notifier passes an event along its list of handlers: in the order of
 * registration, up to the first one that consumes it. Recording handlers write their name and the
 * event number to one log, so a single string shows who was called and in what order. The notifier
 * is a singleton, so it has to be released between tests.
 */
#include "net/EventNotifier.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Appends "<name><event>" to a shared log and consumes the events it is told to.
class RecordingHandler : public net::IEventHandler {
public:
    // The default -1 matches none of the events the tests send, so such a handler lets everything
    // pass. The log is not owned and must outlive the handler.
    RecordingHandler(std::string name, std::string* log, int consumes = -1)
        : m_name(std::move(name)), m_log(log), m_consumes(consumes) {}
    int handleEvent(int event, void* data) override {
        *m_log += m_name + std::to_string(event);
        m_lastData = data;
        // Runs after the entry is logged and before the result is returned, so a test can change
        // the list in the middle of a notification.
        if (m_during) {
            m_during();
        }
        // A result of 1 consumes the event and ends the round; 0 passes it to the next handler.
        return event == m_consumes ? 1 : 0;
    }
    std::function<void()> m_during;
    void* m_lastData = nullptr;

private:
    std::string m_name;
    std::string* m_log;
    int m_consumes;
};

class EventNotifierTest : public ::testing::Test {
protected:
    // The handlers are locals of the test body and are gone by now. Dropping the notifier with its
    // list keeps the next test from calling them.
    void TearDown() override { net::Singleton<net::EventNotifier>::release(); }
    // Fetched anew on each call, as a pointer kept across release() would point to the old
    // instance.
    net::EventNotifier* notifier() { return net::Singleton<net::EventNotifier>::instance(); }
    std::string m_log;
};

TEST_F(EventNotifierTest, WithoutHandlersNothingHappens) {
    notifier()->notifyEvent(1, nullptr);
    EXPECT_EQ(m_log, "");
}

TEST_F(EventNotifierTest, HandlersAreOfferedTheEventInOrderUntilOneConsumesIt) {
    RecordingHandler a("A", &m_log), b("B", &m_log, 7), c("C", &m_log);
    notifier()->regEventHandler(&a);
    notifier()->regEventHandler(&b);
    notifier()->regEventHandler(&c);
    int payload = 0;
    notifier()->notifyEvent(7, &payload);
    // A passes event 7 on and B consumes it, so C is not asked. Nobody consumes event 8 below, so
    // it reaches all three.
    EXPECT_EQ(m_log, "A7B7");
    EXPECT_EQ(b.m_lastData, &payload);
    notifier()->notifyEvent(8, nullptr);
    EXPECT_EQ(m_log, "A7B7A8B8C8");
}

TEST_F(EventNotifierTest, RegisteringTwiceKeepsOneEntry) {
    RecordingHandler a("A", &m_log);
    notifier()->regEventHandler(&a);
    notifier()->regEventHandler(&a);
    notifier()->notifyEvent(1, nullptr);
    EXPECT_EQ(m_log, "A1");
    // If the second registration had added an entry, one would remain after this removal and A2
    // would appear in the log.
    notifier()->unregEventHandler(&a);
    notifier()->notifyEvent(2, nullptr);
    EXPECT_EQ(m_log, "A1") << "one removal takes the handler out";
}

TEST_F(EventNotifierTest, RemovedHandlersGetNothingAndUnknownRemovalsChangeNothing) {
    RecordingHandler a("A", &m_log), b("B", &m_log), stranger("S", &m_log);
    notifier()->regEventHandler(&a);
    notifier()->regEventHandler(&b);
    // Removing a handler that was not registered must leave the others in place.
    notifier()->unregEventHandler(&stranger);
    notifier()->unregEventHandler(&a);
    notifier()->notifyEvent(3, nullptr);
    EXPECT_EQ(m_log, "B3");
}

TEST_F(EventNotifierTest, HandlersMayChangeTheListDuringNotification) {
    RecordingHandler a("A", &m_log), b("B", &m_log), late("L", &m_log);
    a.m_during = [&] {
        notifier()->unregEventHandler(&a);  // removes itself: B moves to its place
        notifier()->regEventHandler(&late);
    };
    notifier()->regEventHandler(&a);
    notifier()->regEventHandler(&b);
    notifier()->notifyEvent(1, nullptr);
    // The list is A, B when A is called at position 0. A takes itself out and adds L, which leaves
    // B, L; the round goes on at position 1 and calls L. B has moved to position 0 and misses this
    // event.
    EXPECT_EQ(m_log, "A1L1");
    notifier()->notifyEvent(2, nullptr);
    // With A gone, the second round runs over B and L from the start.
    EXPECT_EQ(m_log, "A1L1B2L2");
}

TEST_F(EventNotifierTest, ReleaseForgetsTheHandlers) {
    RecordingHandler a("A", &m_log);
    notifier()->regEventHandler(&a);
    net::Singleton<net::EventNotifier>::release();
    // Asking for the instance after a release creates a new one with an empty list, although A was
    // not unregistered.
    notifier()->notifyEvent(1, nullptr);
    EXPECT_EQ(m_log, "");
}

}  // namespace
