/*
 * Keeps a global pointer to the latest constructed application, which only that object's own
 * destructor sets back to null.
 */
#include "engine/director/Application.h"

namespace engine {

namespace {
Application* g_application = nullptr;
}

Application* Application::getInstance() {
    return g_application;
}

Application::Application() {
    g_application = this;
}

Application::~Application() {
    if (g_application == this) {
        g_application = nullptr;
    }
}

}  // namespace engine
