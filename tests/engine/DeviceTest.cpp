/*
 * Checks that the device passes vibrations and the wish to keep the screen awake to its backend,
 * and what it does without one. The device is a single shared object, so its state would carry
 * over from test to test; the fixture resets it on both sides of each test.
 */
#include "engine/platform/Device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/DeviceBackend.h"
#include "tests/harness/LogCapture.h"

namespace engine {
namespace {

struct RecordingBackend : DeviceBackend {
    void vibrate(const std::vector<int>& pattern) override { calls.push_back(pattern); }
    void keepScreenAwake(bool awake) override { wishes.push_back(awake); }

    std::vector<std::vector<int>> calls;
    std::vector<bool> wishes;
};

class DeviceTest : public ::testing::Test {
protected:
    DeviceTest() { device->clearVibrations(); }
    ~DeviceTest() override {
        // The backends are locals of the test bodies and already destroyed here. The pointer must
        // go first, or the next call would reach a dead object.
        device->setBackend(nullptr);
        // Leaves the wish at false, so that a later test's first keepScreenAwake(true) counts as a
        // change.
        device->keepScreenAwake(false);
        device->clearVibrations();
    }

    Device* device = Device::getInstance();
    harness::LogCapture log;
};

TEST_F(DeviceTest, VibrationsReachTheBackendAndTheRecordAlike) {
    RecordingBackend backend;
    device->setBackend(&backend);
    device->vibrate({20});
    device->vibrate({});  // nothing to feel
    device->vibrate({20, 80, 20});
    const std::vector<std::vector<int>> expected = {{20}, {20, 80, 20}};
    EXPECT_EQ(backend.calls, expected);
    EXPECT_EQ(device->getVibrations(), expected);
}

TEST_F(DeviceTest, TheAwakeWishReachesTheBackendOncePerChangeAndANewBackendAtOnce) {
    RecordingBackend first;
    device->setBackend(&first);
    device->keepScreenAwake(true);
    device->keepScreenAwake(true);
    device->keepScreenAwake(false);
    // The first false is the current wish, told by setBackend itself; the repeated true adds
    // nothing.
    EXPECT_EQ(first.wishes, (std::vector<bool>{false, true, false}));

    device->setBackend(nullptr);
    device->keepScreenAwake(true);  // the page appears later: it is told what holds now
    RecordingBackend second;
    device->setBackend(&second);
    EXPECT_EQ(second.wishes, std::vector<bool>{true});
    EXPECT_TRUE(device->isScreenKeptAwake());
}

TEST_F(DeviceTest, WithoutABackendEachChangeOfTheWishIsOneLogLine) {
    device->keepScreenAwake(true);
    device->keepScreenAwake(true);
    device->vibrate({20});
    device->keepScreenAwake(false);
    // Four calls give two lines: the repeated wish is no change, and the vibration is recorded
    // without being logged.
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"device: screen kept awake", "device: screen may sleep"}));
    EXPECT_EQ(device->getVibrations().size(), 1u);
}

}  // namespace
}  // namespace engine
