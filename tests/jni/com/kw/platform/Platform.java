package com.kw.platform;

/**
 * Stands in for the app's Java class: loads the native library the way the
 * app does and calls its entry point, once on the main thread and once from a
 * second thread, as the app may.
 */
public class Platform {
    public static native void setMusicOn(boolean on);

    /** Called by the native side when the player leaves from the mode choice. */
    public static void exitGame() {}

    public static void main(String[] args) throws InterruptedException {
        System.load(args[0]);
        boolean first = Boolean.parseBoolean(args[1]);
        setMusicOn(first);
        Thread other = new Thread(() -> setMusicOn(!first));
        other.start();
        other.join();
        setMusicOn(first);
    }
}
