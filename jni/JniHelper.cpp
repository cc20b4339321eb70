#include "JniHelper.h"

#include <atomic>

namespace fe {

namespace {
// The host may call in on any thread.
std::atomic<JavaVM*> g_vm{nullptr};
}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    g_vm = vm;
}

JavaVM* JniHelper::getJavaVM() {
    return g_vm;
}

std::string JniHelper::toString(JNIEnv* env, jstring text) {
    if (!env || !text) return "";
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) return "";  // out of memory; the JVM has an exception pending
    std::string result = chars;
    env->ReleaseStringUTFChars(text, chars);
    return result;
}

}  // namespace fe
