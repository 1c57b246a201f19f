package com.kw.platform;

/**
 * Run without the app's class com.kw.platform.Platform, or with one that lacks
 * exitGame(): the back key on the mode choice logs the failure once a release and the
 * app keeps running there.
 */
public final class MissingBridgeTest {
    private MissingBridgeTest() {}

    public static void main(String[] args) {
        GameDriver.load(args[0]);
        GameDriver.start();
        GameDriver.tap(240, 400);
        GameDriver.step(GameDriver.FADE_FRAMES);
        for (int release = 1; release <= 2; ++release) {
            Checks.expectScreen("ModeChoiceScene");
            GameDriver.releaseBack();
            GameDriver.step(10);
            Checks.expectScreen("ModeChoiceScene");
            Checks.expect(!GameDriver.hasEnded(), "the app keeps running");
            int logged = GameDriver.logLinesContaining("com/kw/platform/Platform");
            Checks.expect(logged == release,
                    release + " back key releases log " + release + " failures, not " + logged);
        }
        Checks.tapAndWait("choice_item_bg.png", GameDriver.FADE_FRAMES, "LevelChoiceScene");
        Checks.finish("libgame.so: without the Java bridge the back key logs and the app goes on");
    }
}
