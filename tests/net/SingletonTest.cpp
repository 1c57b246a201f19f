/*
 * Checks that the singleton is made on first use, kept until released and made anew afterwards.
 * Two global counters record constructions and destructions, and the fixture resets them around
 * each test.
 */
#include "net/Singleton.h"

#include <gtest/gtest.h>

namespace {

int g_made = 0;
int g_destroyed = 0;

class Base {
public:
    virtual ~Base() { ++g_destroyed; }
};

// Counts its constructions and, through the virtual base destructor, its ends.
class Counted : public Base, public net::Singleton<Counted> {
public:
    Counted() : m_serial(++g_made) {}
    int m_serial;
};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Release comes before the counters are cleared, since destroying a leftover instance
        // would itself raise g_destroyed.
        Counted::release();
        g_made = 0;
        g_destroyed = 0;
    }
    void TearDown() override { Counted::release(); }
};

TEST_F(SingletonTest, InstanceIsCreatedOnceOnFirstUse) {
    EXPECT_EQ(g_made, 0);
    Counted* first = Counted::instance();
    EXPECT_EQ(Counted::instance(), first);
    EXPECT_EQ(g_made, 1);
}

TEST_F(SingletonTest, ReleaseDestroysAndTheNextInstanceIsNew) {
    Counted::instance();
    Counted::release();
    EXPECT_EQ(g_destroyed, 1);
    // The serial number proves that the object is new; its address could not, because the
    // allocator may hand out the same one again.
    EXPECT_EQ(Counted::instance()->m_serial, 2);
}

TEST_F(SingletonTest, ReleaseWithoutInstanceDoesNothing) {
    Counted::release();
    Counted::release();
    EXPECT_EQ(g_destroyed, 0);
    EXPECT_EQ(g_made, 0);
}

}  // namespace
