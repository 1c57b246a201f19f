package com.kw.platform;

import java.util.concurrent.atomic.AtomicInteger;

/**
 * Stands in for the app's Java class: loads the native library the way the app does and
 * calls its entry point, once on the main thread and once from a second thread, as the app
 * may. Counts the native side's requests to exit instead of closing anything.
 */
public class Platform {
    private static final AtomicInteger exitCalls = new AtomicInteger();
    private static volatile Thread lastExitCaller;

    public static native void setMusicOn(boolean on);

    /** Called by the native side when the player leaves from the mode choice. */
    public static void exitGame() {
        lastExitCaller = Thread.currentThread();
        exitCalls.incrementAndGet();
    }

    /** How many times the native side asked to exit. */
    public static int exitCalls() {
        return exitCalls.get();
    }

    /** The thread of the last request to exit, or null before the first. */
    public static Thread lastExitCaller() {
        return lastExitCaller;
    }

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
