#pragma once

#include <vector>

#include "engine/platform/DeviceBackend.h"

/// The phone's vibration and screen timeout as the page has them (built with Emscripten
/// only): web/device.js hands them to the browser's Vibration and Screen Wake Lock
/// interfaces where it has them, and a browser without them plays the same.
class WebDevice : public engine::DeviceBackend {
public:
    void vibrate(const std::vector<int>& pattern) override;
    void keepScreenAwake(bool awake) override;
};
