#pragma once

#include <jni.h>

#include "engine/platform/JniMethodInfo.h"

namespace engine {

/// Reaches the app's Java part: the Java VM stored when the library is loaded, the calling
/// thread's environment and static method look-up. Without a VM (the plain desktop
/// program) every look-up fails with a log line and the caller goes on.
class JniHelper {
public:
    /// Stores the Java VM that loaded the library (not owned); null forgets it.
    static void setJavaVM(JavaVM* vm);
    /// Returns the stored Java VM, or null when there is none.
    static JavaVM* getJavaVM();
    /// Returns the calling thread's environment, attaching the thread to the VM if it is
    /// not yet (it is detached again when the thread ends); null when there is no VM or
    /// the thread cannot be attached.
    static JNIEnv* getEnv();
    /// Looks up the class `className` now and keeps a global reference to it, so later
    /// look-ups find it from any thread: threads that native code attached do not see
    /// the app's classes. Call it while the library loads. Returns false, without a log
    /// line, when there is no VM or no such class; later look-ups then try again and log.
    static bool keepClass(const char* className);
    /// Looks up the static method `methodName` with `signature` of the class `className`
    /// ("com/example/app/Bridge"). On success fills `info` and returns true; the caller
    /// then owns the local reference `info.classID` and deletes it after the call. On
    /// failure clears any pending Java exception, logs a line and returns false.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className,
                                    const char* methodName, const char* signature);
};

}  // namespace engine
