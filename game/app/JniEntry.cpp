// The native side of the app's Java class com/kw/platform/Platform.

#include <jni.h>

#include "app/GameApplication.h"
#include "engine/platform/JniHelper.h"
#include "engine/storage/UserDefault.h"
#include "platform/PlatAdapter.h"

extern "C" {

/// Keeps the Java VM and the app's bridge class, so the game can call back into Java
/// later from any thread, and names the game's storage.
JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    engine::JniHelper::setJavaVM(vm);
    engine::JniHelper::keepClass(PlatAdapter::kJavaClass);
    GameApplication::nameStorage();
    return JNI_VERSION_1_6;
}

/// Stores the sound switch for the next launch; the running session keeps its own.
JNIEXPORT void JNICALL Java_com_kw_platform_Platform_setMusicOn(JNIEnv* /*env*/, jclass /*cls*/,
                                                                jboolean on) {
    engine::UserDefault::getInstance()->setBoolForKey("isNeedSound", on != 0);
}

}  // extern "C"
