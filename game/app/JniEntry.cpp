// The native side of the app's Java class com/kw/platform/Platform.

#include <jni.h>

#include "engine/base/Log.h"
#include "engine/platform/JniHelper.h"
#include "engine/storage/UserDefault.h"
#include "game/app/GameApplication.h"
#include "game/platform/PlatAdapter.h"
#include "game/state/Settings.h"

namespace {

// A missing class or method is logged by the engine and leaves the app running.
void exitGameThroughJava() {
    engine::JniMethodInfo info;
    if (!engine::JniHelper::getStaticMethodInfo(info, PlatAdapter::kJavaClass, "exitGame", "()V")) {
        return;
    }
    info.env->CallStaticVoidMethod(info.classID, info.methodID);
    if (info.env->ExceptionCheck()) {
        info.env->ExceptionClear();
        engine::log("PlatAdapter: exitGame threw; the app keeps running");
    }
    info.env->DeleteLocalRef(info.classID);
}

}  // namespace

extern "C" {

/// Keeps the Java VM and the app's bridge class, so the game can call back into Java
/// later from any thread, gives the bridge its Java answers and names the game's storage.
JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    engine::JniHelper::setJavaVM(vm);
    engine::JniHelper::keepClass(PlatAdapter::kJavaClass);
    PlatAdapter::setExitGame(&exitGameThroughJava);
    GameApplication::nameStorage();
    return JNI_VERSION_1_6;
}

/// Stores the sound switch for the next launch; the running session keeps its own.
JNIEXPORT void JNICALL Java_com_kw_platform_Platform_setMusicOn(JNIEnv* /*env*/, jclass /*cls*/,
                                                                jboolean on) {
    engine::UserDefault::getInstance()->setBoolForKey(settings::kIsNeedSound, on != 0);
}

}  // extern "C"
