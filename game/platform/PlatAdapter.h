#pragma once

/// The bridge to the app's host: on a phone its Java part, the class
/// "com/kw/platform/Platform"; on the desktop, where no Java VM exists, the program
/// itself, which ends its frame loop and closes its window. Static functions only.
class PlatAdapter {
public:
    /// The Java class the bridge calls, as JNI names it.
    static constexpr char kJavaClass[] = "com/kw/platform/Platform";

    /// Asks the host to close the app (the Java method "exitGame", "()V") and returns.
    /// A missing class or method is logged by the engine and leaves the app running.
    static void exitGame();

    PlatAdapter() = delete;
};
