/*
 * Records vibrations and the awake wish first, then forwards them to a backend if one is set, so
 * the record is the same without one.
 */
#include "engine/platform/Device.h"

#include "engine/base/Log.h"
#include "engine/platform/DeviceBackend.h"

namespace engine {

namespace {

LazyInstance<Device> g_instance;

}  // namespace

Device* Device::getInstance() {
    return g_instance.get();
}

void Device::setBackend(DeviceBackend* backend) {
    m_backend = backend;
    if (m_backend) {
        // keepScreenAwake() drops repeated wishes, so a backend set later would otherwise miss the
        // current one.
        m_backend->keepScreenAwake(m_awake);
    }
}

void Device::vibrate(const std::vector<int>& pattern) {
    if (pattern.empty()) {
        return;
    }
    if (m_vibrations.size() == kMaxRecorded) {
        // Dropping 500 of 1000 at once means the shifting erase runs once per 500 calls.
        m_vibrations.erase(m_vibrations.begin(), m_vibrations.begin() + kMaxRecorded / 2);
    }
    m_vibrations.push_back(pattern);
    if (m_backend) {
        m_backend->vibrate(pattern);
    }
}

void Device::keepScreenAwake(bool awake) {
    if (awake == m_awake) {
        return;
    }
    m_awake = awake;
    if (m_backend) {
        m_backend->keepScreenAwake(awake);
    } else {
        log(awake ? "device: screen kept awake" : "device: screen may sleep");
    }
}

}  // namespace engine
