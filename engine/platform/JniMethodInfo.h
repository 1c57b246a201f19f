#pragma once

#include <jni.h>

namespace engine {

/// A static Java method found by JniHelper::getStaticMethodInfo(), ready to call.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

}  // namespace engine
