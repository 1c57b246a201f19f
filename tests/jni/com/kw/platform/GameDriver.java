package com.kw.platform;

/**
 * Plays the game inside this VM, headless and frame by frame: the natives live in the
 * test's twin of libgame.so, which holds the same game and JNI entry points.
 */
public final class GameDriver {
    /** Frames of 1/60 s that a screen change takes: its 1 s fade and a little more. */
    public static final int FADE_FRAMES = 70;

    private GameDriver() {}

    /** Loads the library from this class, so that its loader is the one the library sees. */
    public static void load(String path) {
        System.load(path);
    }

    /** Launches the app on its start screen, in a fresh data directory. */
    public static native void start();

    /** Ends the app and removes its data directory. */
    public static native void stop();

    /** Steps the given number of frames of 1/60 s. */
    public static native void step(int frames);

    /** Taps a point in design units (480 x 800, origin bottom left). */
    public static native void tap(float x, float y);

    /** Taps the first visible picture showing a frame of the sprite sheet; false if none. */
    public static native boolean tapFrame(String frame);

    /** Releases the back key. */
    public static native void releaseBack();

    /** The screen shown: "fade", or its layer and any dialog, as "GameScene+PauseDialog". */
    public static native String screen();

    /** Whether the game ended its own frame loop. */
    public static native boolean hasEnded();

    /** How many lines of the engine's log since the start contain the text. */
    public static native int logLinesContaining(String text);

    /** Asks the app to exit from a thread that native code starts and the VM attaches. */
    public static native void exitGameFromNativeThread();

    /** Whether such a thread finds the bridge class by its name alone. */
    public static native boolean nativeThreadFindsBridgeByName();
}
