package com.kw.platform;

/** An app's Java class of the right name that lacks the static method exitGame(). */
public class Platform {
    public static void exitGame(int status) {}
}
