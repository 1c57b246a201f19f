/*
 * Passes vibration and screen-wake requests from C++ to the page's Module.device object.
 */
#include "web/WebDevice.h"

#include <emscripten.h>

void WebDevice::vibrate(const std::vector<int>& pattern) {
    // HEAP32 counts in four-byte integers, so the byte address is shifted by 2; Array.from copies
    // the values out of the heap.
    EM_ASM({ Module.device.vibrate(Array.from(HEAP32.subarray($0 >> 2, ($0 >> 2) + $1))); },
           pattern.data(), pattern.size());
}

void WebDevice::keepScreenAwake(bool awake) {
    EM_ASM({ Module.device.keepScreenAwake($0 != 0); }, awake);
}
