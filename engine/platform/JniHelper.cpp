/*
 * Gives native code its way into Java through one process-wide VM pointer, an environment per
 * thread and static methods found by name. getStaticMethodInfo() takes the environment from
 * getEnv() and then the class from findClass(), which prefers the references stored by keepClass()
 * to asking the VM. setJavaVM() has to come first, since the look-ups fail without a VM. The
 * pointer is atomic and the class map has a mutex, because look-ups may run on several threads.
 */
#include "engine/platform/JniHelper.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "engine/base/Log.h"

namespace engine {

namespace {

std::atomic<JavaVM*> g_javaVM{nullptr};

// A thread that getEnv() attached must leave the VM before it ends, or the VM cannot
// shut down; this per-thread record detaches it at thread exit.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) {
            vm->DetachCurrentThread();
        }
    }
};

thread_local ThreadAttachment t_attachment;

// Global references to the classes kept while the library loaded, by name.
std::mutex g_keptClassesMutex;
std::map<std::string, jclass> g_keptClasses;

void clearPendingException(JNIEnv* env) {
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
    }
}

// A local reference to `className`: from the kept classes, else found by the VM.
jclass findClass(JNIEnv* env, const char* className) {
    {
        std::lock_guard<std::mutex> lock(g_keptClassesMutex);
        auto kept = g_keptClasses.find(className);
        if (kept != g_keptClasses.end()) {
            // A new local reference, so the caller deletes the result in the same way whether the
            // class was kept or just found.
            return static_cast<jclass>(env->NewLocalRef(kept->second));
        }
    }
    jclass found = env->FindClass(className);
    if (!found) {
        // A failed FindClass leaves a Java exception pending, and most JNI calls are not allowed
        // until it is cleared.
        clearPendingException(env);
    }
    return found;
}

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    g_javaVM.store(vm);
}

JavaVM* JniHelper::getJavaVM() {
    return g_javaVM.load();
}

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = g_javaVM.load();
    if (!vm) {
        return nullptr;
    }
    JNIEnv* env = nullptr;
    jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_OK) {
        return env;
    }
    if (status != JNI_EDETACHED ||
        vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        log("JniHelper: cannot get a JNI environment for this thread (status %d)",
            static_cast<int>(status));
        return nullptr;
    }
    // Reached only when this call attached the thread; one attached elsewhere returned at JNI_OK,
    // so its exit does not detach it here.
    t_attachment.vm = vm;
    return env;
}

bool JniHelper::keepClass(const char* className) {
    JNIEnv* env = className ? getEnv() : nullptr;
    jclass found = env ? findClass(env, className) : nullptr;
    if (!found) {
        return false;
    }
    // A local reference belongs to this thread alone, so a global one is made before it is
    // dropped.
    auto global = static_cast<jclass>(env->NewGlobalRef(found));
    env->DeleteLocalRef(found);
    std::lock_guard<std::mutex> lock(g_keptClassesMutex);
    auto [entry, added] = g_keptClasses.emplace(className, global);
    if (!added) {
        // A name kept before stays with its first reference, and the extra one would leak.
        env->DeleteGlobalRef(global);
    }
    return true;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className,
                                    const char* methodName, const char* signature) {
    if (!className || !methodName || !signature) {
        log("JniHelper: a static method look-up without class, name or signature");
        return false;
    }
    JNIEnv* env = getEnv();
    if (!env) {
        log("JniHelper: no Java VM; cannot call %s.%s", className, methodName);
        return false;
    }
    jclass classID = findClass(env, className);
    if (!classID) {
        log("JniHelper: class %s not found", className);
        return false;
    }
    jmethodID methodID = env->GetStaticMethodID(classID, methodName, signature);
    if (!methodID) {
        clearPendingException(env);
        env->DeleteLocalRef(classID);
        log("JniHelper: static method %s.%s%s not found", className, methodName, signature);
        return false;
    }
    info.env = env;
    info.classID = classID;
    info.methodID = methodID;
    return true;
}

}  // namespace engine
