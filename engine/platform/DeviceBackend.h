#pragma once

#include <vector>

namespace engine {

/// A phone's vibration motor and screen timeout behind the engine's Device; the page
/// implements it with the browser's Vibration and Screen Wake Lock interfaces.
class DeviceBackend {
public:
    virtual ~DeviceBackend() = default;

    /// Vibrates in `pattern` (milliseconds on, off, on, ...; never empty).
    virtual void vibrate(const std::vector<int>& pattern) = 0;
    /// Keeps the screen from going dark while `awake`, or lets it sleep again.
    virtual void keepScreenAwake(bool awake) = 0;
};

}  // namespace engine
