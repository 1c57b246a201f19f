package com.kw.platform;

/**
 * Plays through the screens and checks that only the back key on the mode choice asks
 * the app's Java part to exit, once a release, and that a thread native code starts
 * reaches the same method.
 */
public final class BackKeyTest {
    private BackKeyTest() {}

    /** Releases the back key on `screen`; afterwards the screen is the same and the
     *  requests to exit number `calls`. */
    private static void back(String screen, int calls) {
        Checks.expectScreen(screen);
        GameDriver.releaseBack();
        GameDriver.step(1);
        Checks.expectScreen(screen);
        Checks.expect(Platform.exitCalls() == calls,
                "back on " + screen + ": " + calls + " requests to exit, not " + Platform.exitCalls());
    }

    public static void main(String[] args) {
        GameDriver.load(args[0]);
        GameDriver.start();
        back("LogoScene", 0);
        GameDriver.tap(240, 400);
        GameDriver.step(GameDriver.FADE_FRAMES);
        back("ModeChoiceScene", 1);
        Checks.expect(Platform.lastExitCaller() == Thread.currentThread(),
                "the back key's request comes on the engine's thread");
        back("ModeChoiceScene", 2);
        Checks.expect(!GameDriver.hasEnded(), "with a Java VM, closing is left to Java");

        GameDriver.exitGameFromNativeThread();
        Checks.expect(Platform.exitCalls() == 3, "a native thread's request reaches Java");
        Checks.expect(Platform.lastExitCaller() != Thread.currentThread(),
                "that request comes on the native thread");
        Checks.expect(!GameDriver.nativeThreadFindsBridgeByName(),
                "a native thread cannot find the app's class by name: the kept reference is needed");

        Checks.tapAndWait("choice_item_bg.png", GameDriver.FADE_FRAMES, "LevelChoiceScene");
        back("LevelChoiceScene", 3);
        Checks.tapAndWait("setting.png", 1, "LevelChoiceScene+OptionDialog");
        back("LevelChoiceScene+OptionDialog", 3);
        Checks.tapAndWait("setting_submit.png", 1, "LevelChoiceScene");
        Checks.tapAndWait("level_page_unlock_btn.png", GameDriver.FADE_FRAMES, "GameScene");
        back("GameScene", 3);
        Checks.tapAndWait("pause.png", 1, "GameScene+PauseDialog");
        back("GameScene+PauseDialog", 3);
        // Resumed and left alone, the level ends far below its target.
        Checks.tapAndWait("resume_btn.png", 31 * 60, "GameScene+FailDialog");
        back("GameScene+FailDialog", 3);
        Checks.tapAndWait("return_btn.png", GameDriver.FADE_FRAMES, "LevelChoiceScene");
        Checks.tapAndWait("exit.png", GameDriver.FADE_FRAMES, "ModeChoiceScene");
        back("ModeChoiceScene", 4);
        Checks.finish("libgame.so: the back key asks Java to exit only on the mode choice");
    }
}
