#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/LazyInstance.h"

namespace engine {

class DeviceBackend;

/// What a phone does beside its screen and speaker: a short vibration, and a screen kept
/// awake. A backend makes them real where the device has them; without one (the desktop)
/// nothing vibrates and a change of the awake wish is only logged. Every vibration asked
/// for is recorded and the wish kept, so tests can check what a scene asked for.
///
///     Device::getInstance()->vibrate({20, 80, 20});  // on 20 ms, off 80, on 20
///     Device::getInstance()->keepScreenAwake(true);
class Device {
public:
    /// The process-wide device (main thread only).
    static Device* getInstance();
    /// Routes the device's calls to `backend` (not owned), which gets the awake wish at
    /// once; null leaves them with the log.
    void setBackend(DeviceBackend* backend);

    /// Vibrates in `pattern`: milliseconds on, off, on, ...; an empty pattern does nothing.
    void vibrate(const std::vector<int>& pattern);
    /// Asks to keep the screen awake (true) or lets it sleep again (false); the same wish
    /// twice is one.
    void keepScreenAwake(bool awake);
    /// The wish last given.
    bool isScreenKeptAwake() const { return m_awake; }

    /// The patterns asked for since the last clearVibrations(), in order; only the latest
    /// kMaxRecorded are kept, so a long session does not grow it for ever.
    const std::vector<std::vector<int>>& getVibrations() const { return m_vibrations; }
    void clearVibrations() { m_vibrations.clear(); }

private:
    static constexpr size_t kMaxRecorded = 1000;

    friend class LazyInstance<Device>;
    Device() = default;

    DeviceBackend* m_backend = nullptr;
    std::vector<std::vector<int>> m_vibrations;
    bool m_awake = false;
};

}  // namespace engine
