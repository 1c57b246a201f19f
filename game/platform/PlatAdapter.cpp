#include "platform/PlatAdapter.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/JniHelper.h"

void PlatAdapter::exitGame() {
    if (!engine::JniHelper::getJavaVM()) {
        // The desktop program plays the app's Java part.
        engine::Director::getInstance()->end();
        return;
    }
    engine::JniMethodInfo info;
    if (!engine::JniHelper::getStaticMethodInfo(info, kJavaClass, "exitGame", "()V")) {
        return;
    }
    info.env->CallStaticVoidMethod(info.classID, info.methodID);
    if (info.env->ExceptionCheck()) {
        info.env->ExceptionClear();
        engine::log("PlatAdapter: exitGame threw; the app keeps running");
    }
    info.env->DeleteLocalRef(info.classID);
}
