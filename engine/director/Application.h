#pragma once

namespace engine {

/// The app's hooks into the engine's life: the backend creates one subclass
/// instance per process and calls these at the moments their names tell.
class Application {
public:
    /// The one application object, or null before it exists.
    static Application* getInstance();

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// Before the drawing surface is made: ask for its attributes.
    virtual void initGLContextAttrs() {}
    /// Once the engine is ready: set up the view and run the first scene.
    virtual bool applicationDidFinishLaunching() = 0;
    /// The app went to the background.
    virtual void applicationDidEnterBackground() = 0;
    /// The app came back to the foreground.
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
