/*
 * Premultiplies a texture's pixels once and numbers each picture from a shared atomic counter,
 * starting at 1.
 */
#include "engine/softrender/SoftwarePicture.h"

#include <atomic>

namespace engine {

namespace {

std::atomic<uint64_t> g_lastSerial{0};

}  // namespace

SoftwarePicture::SoftwarePicture(const StraightPixels& straight)
    : m_pixels(PremultipliedPicture::of(straight)), m_copies(m_pixels), m_serial(++g_lastSerial) {}

}  // namespace engine
