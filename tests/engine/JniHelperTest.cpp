/*
 * Checks how JniHelper finds Java classes and methods, logs failures, and attaches and detaches
 * threads, with no real Java VM behind it. SetUp fills a JNI function table with small fakes, and
 * the helper's calls land in them once a test has passed the VM to setJavaVM. The fakes record
 * their effects in the current FakeJava through g_fake, while two thread-local flags hold each
 * thread's attachment. Tests that start a thread join it before they read the counters or results.
 */
#include "engine/platform/JniHelper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "tests/harness/LogCapture.h"

namespace engine {
namespace {

// A stand-in for a Java VM that knows two classes with one static method, and counts what
// the helper does with them: exceptions raised and cleared, references, attachments. As on
// a phone, threads that native code attached do not see the app's classes by name.
struct FakeJava {
    // Both tables start zeroed and SetUp fills in just the entries listed there. A helper that
    // starts using another JNI function would call a null pointer until a fake is added for it.
    JNINativeInterface_ envFunctions{};
    JNIInvokeInterface_ vmFunctions{};
    JNIEnv env{};
    JavaVM vm{};
    // Only the addresses of these three ints matter: they serve as distinct, recognisable class
    // and method handles, and their values are never read.
    int platformClass = 0;
    int keptClass = 0;
    int exitGameMethod = 0;

    bool exceptionPending = false;
    // Counts local references from both findClass and newLocalRef, so comparing it with
    // localRefsDeleted shows whether every one was released.
    int classesHandedOut = 0;
    int localRefsDeleted = 0;
    int attaches = 0;
    int detaches = 0;
};

// JNI functions have no parameter for test data, so the fakes reach the current fixture's state
// through this pointer. It is valid only between SetUp and TearDown.
FakeJava* g_fake = nullptr;
// The test's own thread stands for a Java thread, which is attached already.
thread_local bool t_attached = false;
thread_local bool t_attachedByNativeCode = false;
// The global reference the fake hands out outlives any one test, as the kept class does.
int g_globalReference = 0;

jclass JNICALL findClass(JNIEnv*, const char* name) {
    int* found = nullptr;
    if (std::strcmp(name, "com/kw/platform/Platform") == 0) {
        found = &g_fake->platformClass;
    } else if (std::strcmp(name, "com/kw/platform/Kept") == 0) {
        found = &g_fake->keptClass;
    }
    // An unknown name and a thread attached by native code fail alike: a pending exception and a
    // null result, with no reference counted.
    if (!found || t_attachedByNativeCode) {
        g_fake->exceptionPending = true;  // NoClassDefFoundError
        return nullptr;
    }
    ++g_fake->classesHandedOut;
    return reinterpret_cast<jclass>(found);
}

// The class argument is ignored, so exitGame with "()V" is found on either class and also through
// the global reference.
jmethodID JNICALL getStaticMethodID(JNIEnv*, jclass, const char* name, const char* signature) {
    if (std::strcmp(name, "exitGame") != 0 || std::strcmp(signature, "()V") != 0) {
        g_fake->exceptionPending = true;  // NoSuchMethodError
        return nullptr;
    }
    return reinterpret_cast<jmethodID>(&g_fake->exitGameMethod);
}

jboolean JNICALL exceptionCheck(JNIEnv*) {
    return g_fake->exceptionPending;
}

void JNICALL exceptionClear(JNIEnv*) {
    g_fake->exceptionPending = false;
}

void JNICALL deleteLocalRef(JNIEnv*, jobject) {
    ++g_fake->localRefsDeleted;
}

// Returns the same pointer but counts it as a new local reference, so a class obtained from the
// global reference still compares equal to g_globalReference.
jobject JNICALL newLocalRef(JNIEnv*, jobject object) {
    ++g_fake->classesHandedOut;
    return object;
}

jobject JNICALL newGlobalRef(JNIEnv*, jobject) {
    return reinterpret_cast<jobject>(&g_globalReference);
}

void JNICALL deleteGlobalRef(JNIEnv*, jobject) {}

// A detached thread gets JNI_EDETACHED and a null env, which is the helper's cue to attach it.
jint JNICALL getEnv(JavaVM*, void** env, jint) {
    *env = t_attached ? &g_fake->env : nullptr;
    return t_attached ? JNI_OK : JNI_EDETACHED;
}

jint JNICALL attachCurrentThread(JavaVM*, void** env, void*) {
    t_attached = true;
    t_attachedByNativeCode = true;
    ++g_fake->attaches;
    *env = &g_fake->env;
    return JNI_OK;
}

jint JNICALL detachCurrentThread(JavaVM*) {
    t_attached = false;
    ++g_fake->detaches;
    return JNI_OK;
}

class JniHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_java.envFunctions.FindClass = findClass;
        m_java.envFunctions.GetStaticMethodID = getStaticMethodID;
        m_java.envFunctions.ExceptionCheck = exceptionCheck;
        m_java.envFunctions.ExceptionClear = exceptionClear;
        m_java.envFunctions.DeleteLocalRef = deleteLocalRef;
        m_java.envFunctions.NewLocalRef = newLocalRef;
        m_java.envFunctions.NewGlobalRef = newGlobalRef;
        m_java.envFunctions.DeleteGlobalRef = deleteGlobalRef;
        m_java.env.functions = &m_java.envFunctions;
        m_java.vmFunctions.GetEnv = getEnv;
        m_java.vmFunctions.AttachCurrentThread = attachCurrentThread;
        m_java.vmFunctions.DetachCurrentThread = detachCurrentThread;
        m_java.vm.functions = &m_java.vmFunctions;
        g_fake = &m_java;
        // Affects the test's own thread alone; a thread started by a test begins with its own copy
        // set to false.
        t_attached = true;
    }

    // The helper's VM pointer outlives a test, whereas m_java dies with the fixture, so it is
    // reset here. g_fake is cleared last, so it stays valid while the helper lets go of the VM.
    void TearDown() override {
        JniHelper::setJavaVM(nullptr);
        t_attached = false;
        g_fake = nullptr;
    }

    FakeJava m_java;
    harness::LogCapture m_log;
};

// Relies on SetUp not calling setJavaVM, which leaves each test to install the VM itself.
TEST_F(JniHelperTest, WithoutAJavaVmALookUpFailsWithALogLine) {
    EXPECT_EQ(JniHelper::getJavaVM(), nullptr);
    EXPECT_EQ(JniHelper::getEnv(), nullptr);
    JniMethodInfo info;
    EXPECT_FALSE(
        JniHelper::getStaticMethodInfo(info, "com/kw/platform/Platform", "exitGame", "()V"));
    EXPECT_EQ(info.env, nullptr);
    EXPECT_EQ(info.classID, nullptr);
    EXPECT_EQ(info.methodID, nullptr);
    ASSERT_EQ(m_log.lines().size(), 1u);
    EXPECT_EQ(m_log.countContaining("com/kw/platform/Platform.exitGame"), 1);
}

TEST_F(JniHelperTest, FindsAStaticMethodOnTheCallingThread) {
    JniHelper::setJavaVM(&m_java.vm);
    EXPECT_EQ(JniHelper::getJavaVM(), &m_java.vm);
    JniMethodInfo info;
    ASSERT_TRUE(
        JniHelper::getStaticMethodInfo(info, "com/kw/platform/Platform", "exitGame", "()V"));
    EXPECT_EQ(info.env, &m_java.env);
    EXPECT_EQ(info.classID, reinterpret_cast<jclass>(&m_java.platformClass));
    EXPECT_EQ(info.methodID, reinterpret_cast<jmethodID>(&m_java.exitGameMethod));
    EXPECT_EQ(m_java.attaches, 0) << "a Java thread is attached already";
    EXPECT_TRUE(m_log.lines().empty());
}

// The rows fail at different stages: the first in findClass, the other two in getStaticMethodID
// after a class was handed out. The counters add up over the rows, so handed out and deleted
// should both read 0, then 1, then 2.
TEST_F(JniHelperTest, FailedLookUpsClearTheExceptionAndReleaseTheClass) {
    const struct {
        const char* className;
        const char* methodName;
        const char* signature;
    } cases[] = {
        {"com/kw/platform/Missing", "exitGame", "()V"},
        {"com/kw/platform/Platform", "quitGame", "()V"},
        {"com/kw/platform/Platform", "exitGame", "(Z)V"},
    };
    JniHelper::setJavaVM(&m_java.vm);
    for (const auto& c : cases) {
        std::string name = std::string(c.className) + "." + c.methodName + c.signature;
        m_log.clear();
        JniMethodInfo info;
        EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, c.className, c.methodName, c.signature))
            << name;
        EXPECT_FALSE(m_java.exceptionPending) << name;
        EXPECT_EQ(m_java.localRefsDeleted, m_java.classesHandedOut) << name;
        EXPECT_EQ(info.classID, nullptr) << name;
        EXPECT_EQ(m_log.lines().size(), 1u) << name;
        EXPECT_EQ(m_log.countContaining(c.className), 1) << name;
    }
    JniMethodInfo info;
    // A null class name has to be turned down before it reaches findClass, whose strcmp needs a
    // real string.
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, nullptr, "exitGame", "()V"));
}

TEST_F(JniHelperTest, AnotherThreadIsAttachedOnceAndDetachedWhenItEnds) {
    JniHelper::setJavaVM(&m_java.vm);
    JNIEnv* first = nullptr;
    JNIEnv* second = nullptr;
    std::thread worker([&] {
        first = JniHelper::getEnv();
        second = JniHelper::getEnv();
    });
    // The detach is expected as the thread ends, so it can be counted only after the join, which
    // also makes the worker's plain writes visible here.
    worker.join();
    EXPECT_EQ(first, &m_java.env);
    EXPECT_EQ(second, &m_java.env);
    EXPECT_EQ(m_java.attaches, 1);
    EXPECT_EQ(m_java.detaches, 1);
}

// A class kept while the library loads is found later from a thread that native code
// started, which cannot find it by name; keeping a missing class fails without a log line.
TEST_F(JniHelperTest, AClassKeptWhileLoadingIsFoundFromANativeThread) {
    JniHelper::setJavaVM(&m_java.vm);
    EXPECT_FALSE(JniHelper::keepClass("com/kw/platform/Missing"));
    EXPECT_FALSE(m_java.exceptionPending);
    EXPECT_TRUE(m_log.lines().empty());
    ASSERT_TRUE(JniHelper::keepClass("com/kw/platform/Kept"));
    EXPECT_TRUE(JniHelper::keepClass("com/kw/platform/Kept")) << "keeping it again is harmless";
    // Both flags start opposite to the expected results, so the checks fail if the thread never
    // sets them.
    bool keptFound = false;
    bool otherFound = true;
    jclass keptClass = nullptr;
    std::thread native([&] {
        JniMethodInfo kept;
        keptFound = JniHelper::getStaticMethodInfo(kept, "com/kw/platform/Kept", "exitGame", "()V");
        keptClass = kept.classID;
        // After a successful look-up the caller owns the class reference and must delete it. The
        // pointer was copied first, and is later only compared, not used.
        if (keptFound) {
            kept.env->DeleteLocalRef(kept.classID);
        }
        JniMethodInfo other;
        otherFound =
            JniHelper::getStaticMethodInfo(other, "com/kw/platform/Platform", "exitGame", "()V");
    });
    native.join();
    EXPECT_TRUE(keptFound);
    // The address is that of the global reference, not m_java.keptClass, which proves the class
    // came from the kept reference and not from a look-up by name.
    EXPECT_EQ(keptClass, reinterpret_cast<jclass>(&g_globalReference));
    EXPECT_FALSE(otherFound) << "a class that was not kept stays out of a native thread's reach";
    // Covers the references taken while keeping the class as well as the one the native thread
    // received and deleted.
    EXPECT_EQ(m_java.localRefsDeleted, m_java.classesHandedOut);
    EXPECT_EQ(m_log.countContaining("com/kw/platform/Platform not found"), 1);
}

}  // namespace
}  // namespace engine
