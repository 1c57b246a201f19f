#pragma once

/// The bridge to the app's host: on a phone its Java part, the class
/// "com/kw/platform/Platform"; on the desktop, where no Java VM exists, the program
/// itself, which ends its frame loop and closes its window. Static functions only. The
/// game itself knows no JNI: the Java library, which alone is built with a JDK, gives the
/// bridge its Java answers when it is loaded.
class PlatAdapter {
public:
    /// The Java class the bridge calls, as JNI names it.
    static constexpr char kJavaClass[] = "com/kw/platform/Platform";

    /// Asks the host to close the app and returns: through the answer given to
    /// setExitGame(), else by ending the frame loop as the desktop program does.
    static void exitGame();
    /// Makes `exitGame` the host's answer to exitGame() (the Java library's calls the Java
    /// method "exitGame", "()V"); null gives the desktop's answer back.
    static void setExitGame(void (*exitGame)());

    PlatAdapter() = delete;
};
