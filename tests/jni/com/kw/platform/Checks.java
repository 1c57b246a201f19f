package com.kw.platform;

/** What the scenarios check, one line printed per failed check; main exits 1 after any. */
final class Checks {
    private static int failures = 0;

    private Checks() {}

    static void expect(boolean ok, String what) {
        if (!ok) {
            ++failures;
            System.err.println("FAILED: " + what);
        }
    }

    static void expectScreen(String expected) {
        String shown = GameDriver.screen();
        expect(shown.equals(expected), "the screen is " + expected + ", not " + shown);
    }

    /** Taps a picture and waits out the fade or the step it causes. */
    static void tapAndWait(String frame, int frames, String expectedScreen) {
        expect(GameDriver.tapFrame(frame), "a picture " + frame + " on " + GameDriver.screen());
        GameDriver.step(frames);
        expectScreen(expectedScreen);
    }

    /** Ends the VM: status 1 after a failed check, else prints `passed` and returns. */
    static void finish(String passed) {
        GameDriver.stop();
        if (failures > 0) {
            System.exit(1);
        }
        System.out.println(passed);
    }
}
