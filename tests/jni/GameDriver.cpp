// The natives of the test class com.kw.platform.GameDriver: the whole game run headless
// inside a Java VM, stepped frame by frame as the tests' harness steps it, so a Java test
// can tap and press the back key through the screens while the game calls into Java.
// Built into a test-only twin of libgame.so that also holds the real JNI entry points.

#include <jni.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/director/Director.h"
#include "engine/platform/JniHelper.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "game/app/GameApplication.h"
#include "game/menus/LevelChoiceScene.h"
#include "game/menus/LogoScene.h"
#include "game/menus/ModeChoiceScene.h"
#include "game/menus/OptionDialog.h"
#include "game/platform/PlatAdapter.h"
#include "game/play/FailDialog.h"
#include "game/play/GameScene.h"
#include "game/play/PauseDialog.h"
#include "game/play/SuccessDialog.h"
#include "tests/harness/Harness.h"
#include "tests/harness/LogCapture.h"

namespace {

// The app as the phone starts it, in a fresh data directory, with its log captured.
struct RunningGame {
    harness::Harness harness;
    harness::LogCapture log;
    GameApplication app;
};

std::unique_ptr<RunningGame> g_game;

using Kind = std::pair<const char*, std::function<bool(engine::Node*)>>;

template <typename T>
Kind kind(const char* name) {
    return {name, [](engine::Node* node) { return dynamic_cast<T*>(node) != nullptr; }};
}

// The name of the first kind that `node` is, or "".
std::string nameOf(engine::Node* node, const std::vector<Kind>& kinds) {
    for (const Kind& k : kinds) {
        if (k.second(node)) {
            return k.first;
        }
    }
    return "";
}

// "fade" while a transition runs, else the screen's layer and any dialog over it:
// "GameScene+PauseDialog".
std::string describeScreen(engine::Scene* scene) {
    static const std::vector<Kind> screens = {
        kind<LogoScene>("LogoScene"), kind<ModeChoiceScene>("ModeChoiceScene"),
        kind<LevelChoiceScene>("LevelChoiceScene"), kind<GameScene>("GameScene")};
    static const std::vector<Kind> dialogs = {
        kind<PauseDialog>("PauseDialog"), kind<FailDialog>("FailDialog"),
        kind<SuccessDialog>("SuccessDialog"), kind<OptionDialog>("OptionDialog")};
    if (!scene) {
        return "none";
    }
    if (dynamic_cast<engine::TransitionFade*>(scene)) {
        return "fade";
    }
    std::string description;
    for (engine::Node* layer : scene->getChildren()) {
        description += nameOf(layer, screens);
        for (engine::Node* child : layer->getChildren()) {
            std::string dialog = nameOf(child, dialogs);
            description += dialog.empty() ? "" : "+" + dialog;
        }
    }
    return description;
}

std::string text(JNIEnv* env, jstring string) {
    const char* chars = env->GetStringUTFChars(string, nullptr);
    std::string copy = chars ? chars : "";
    env->ReleaseStringUTFChars(string, chars);
    return copy;
}

}  // namespace

extern "C" {

/// Launches the app on a 480 x 800 view in a fresh data directory and steps its first frame.
JNIEXPORT void JNICALL Java_com_kw_platform_GameDriver_start(JNIEnv*, jclass) {
    g_game.reset();
    g_game = std::make_unique<RunningGame>();
    g_game->app.applicationDidFinishLaunching();
    g_game->harness.step();
}

/// Ends the app and removes its data directory.
JNIEXPORT void JNICALL Java_com_kw_platform_GameDriver_stop(JNIEnv*, jclass) {
    g_game.reset();
}

/// Steps `frames` frames of 1/60 s.
JNIEXPORT void JNICALL Java_com_kw_platform_GameDriver_step(JNIEnv*, jclass, jint frames) {
    g_game->harness.step(frames);
}

/// Taps the design point (x, y).
JNIEXPORT void JNICALL Java_com_kw_platform_GameDriver_tap(JNIEnv*, jclass, jfloat x, jfloat y) {
    g_game->harness.tap({x, y});
}

/// Taps the centre of the first visible sprite showing `frame`; false when there is none.
JNIEXPORT jboolean JNICALL Java_com_kw_platform_GameDriver_tapFrame(JNIEnv* env, jclass,
                                                                    jstring frame) {
    for (engine::Sprite* sprite : g_game->harness.findSpritesWithFrame(text(env, frame))) {
        if (sprite->isVisible()) {
            const engine::Size& size = sprite->getContentSize();
            g_game->harness.tap(sprite->convertToWorldSpace({size.width / 2, size.height / 2}));
            return JNI_TRUE;
        }
    }
    return JNI_FALSE;
}

/// Releases the back key.
JNIEXPORT void JNICALL Java_com_kw_platform_GameDriver_releaseBack(JNIEnv*, jclass) {
    g_game->harness.releaseKey(engine::KeyCode::BACK);
}

/// Returns what the screen shows, as describeScreen() names it.
JNIEXPORT jstring JNICALL Java_com_kw_platform_GameDriver_screen(JNIEnv* env, jclass) {
    return env->NewStringUTF(describeScreen(g_game->harness.scene()).c_str());
}

/// Returns whether the game ended its frame loop itself.
JNIEXPORT jboolean JNICALL Java_com_kw_platform_GameDriver_hasEnded(JNIEnv*, jclass) {
    return engine::Director::getInstance()->hasEnded() ? JNI_TRUE : JNI_FALSE;
}

/// Returns how many engine log lines since the start contain `part`.
JNIEXPORT jint JNICALL Java_com_kw_platform_GameDriver_logLinesContaining(JNIEnv* env, jclass,
                                                                          jstring part) {
    return g_game->log.countContaining(text(env, part));
}

/// Asks the app's Java part to exit from a thread that native code starts, which the VM
/// attaches (and detaches again when it ends); returns when that thread has ended.
JNIEXPORT void JNICALL Java_com_kw_platform_GameDriver_exitGameFromNativeThread(JNIEnv*, jclass) {
    std::thread([] { PlatAdapter::exitGame(); }).join();
}

/// Returns whether a thread that native code starts finds the bridge class by name
/// alone, without the reference kept while the library loaded.
JNIEXPORT jboolean JNICALL Java_com_kw_platform_GameDriver_nativeThreadFindsBridgeByName(JNIEnv*,
                                                                                         jclass) {
    bool found = false;
    std::thread([&found] {
        JNIEnv* env = engine::JniHelper::getEnv();
        jclass bridge = env ? env->FindClass(PlatAdapter::kJavaClass) : nullptr;
        if (env && env->ExceptionCheck()) {
            env->ExceptionClear();
        }
        found = bridge != nullptr;
        if (bridge) {
            env->DeleteLocalRef(bridge);
        }
    }).join();
    return found ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
