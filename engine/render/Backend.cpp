/*
 * Holds the process-wide backend pointer, null until set and not deleted here.
 */
#include "engine/render/Backend.h"

namespace engine {

namespace {
Backend* g_backend = nullptr;
}

Backend* Backend::getInstance() {
    return g_backend;
}

void Backend::setInstance(Backend* backend) {
    g_backend = backend;
}

}  // namespace engine
