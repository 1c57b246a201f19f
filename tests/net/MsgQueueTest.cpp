/*
 * Checks the pointer queue first from one thread, then from eight. The single-threaded tests fix
 * the null result of an empty queue and the first-in, first-out order. The last test lets
 * producers and consumers share one queue and counts how often each pointer comes out.
 */
#include "net/MsgQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(MsgQueueTest, EmptyQueueGivesNullAndStaysEmpty) {
    net::MsgQueue<int*> queue;
    EXPECT_EQ(queue.popFront(), nullptr);
    EXPECT_EQ(queue.popFront(), nullptr);
    int item = 7;
    queue.pushBack(&item);
    EXPECT_EQ(queue.popFront(), &item);
    EXPECT_EQ(queue.popFront(), nullptr);
}

TEST(MsgQueueTest, ItemsComeOutInPushOrder) {
    net::MsgQueue<int*> queue;
    int items[5] = {};
    for (int& item : items) {
        queue.pushBack(&item);
    }
    int* first = queue.popFront();
    queue.pushBack(first);  // an item pushed again goes to the back
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(queue.popFront(), &items[i]) << "item " << i;
    }
    EXPECT_EQ(queue.popFront(), &items[0]);
}

TEST(MsgQueueTest, ManyProducersAndConsumersLoseAndDuplicateNothing) {
    constexpr int kProducers = 4;
    constexpr int kConsumers = 4;
    constexpr int kItems = 1000000;
    std::vector<int> slots(kItems);
    std::vector<std::atomic<int>> seen(kItems);
    net::MsgQueue<int*> queue;
    std::atomic<int> popped{0};

    std::vector<std::thread> threads;
    for (int p = 0; p < kProducers; ++p) {
        threads.emplace_back([&, p] {
            // Producer p pushes slots p, p + 4, p + 8 and so on, so the four strides together
            // cover each slot exactly once.
            for (int i = p; i < kItems; i += kProducers) {
                queue.pushBack(&slots[i]);
            }
        });
    }
    for (int c = 0; c < kConsumers; ++c) {
        threads.emplace_back([&] {
            // Null only means the queue is empty at that moment, as producers may still be
            // pushing, so consumers stop on the shared count.
            while (popped.load() < kItems) {
                if (int* item = queue.popFront()) {
                    seen[item - slots.data()].fetch_add(1);
                    popped.fetch_add(1);
                } else {
                    std::this_thread::yield();
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(queue.popFront(), nullptr);
    int wrong = 0;
    for (int i = 0; i < kItems; ++i) {
        // The increment sits behind &&, so wrong counts each bad item but only the first five are
        // printed.
        if (seen[i].load() != 1 && wrong++ < 5) {
            ADD_FAILURE() << "item " << i << " came out " << seen[i].load() << " times";
        }
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
