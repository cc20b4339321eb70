// The host's calls into the game under the names its Java class declares.
#include "HostEntryPoints.h"

#include <jni.h>

#include <string>

namespace {
// A null environment, a null string or a failed GetStringUTFChars all give an empty string, so
// callers cannot tell these from empty text. The characters are copied before they are released,
// because the pointer is invalid afterwards.
std::string toString(JNIEnv* env, jstring text) {
    if (!env || !text) return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) return {};
    std::string copy(chars);
    env->ReleaseStringUTFChars(text, chars);
    return copy;
}
}  // namespace

extern "C" {

// The JVM finds each of these functions by its symbol name, which spells the Java package, class
// and method. Renaming either side alone makes the Java call fail with UnsatisfiedLinkError.
JNIEXPORT void JNICALL Java_org_veltrano_game_MainActivity_awardApkCoins(JNIEnv* env, jobject,
                                                                         jstring key, jint coins) {
    awardApkCoins(toString(env, key), coins);
}

JNIEXPORT void JNICALL Java_org_veltrano_game_MainActivity_addCoins(JNIEnv*, jobject, jint coins) {
    addCoins(coins);
}

JNIEXPORT void JNICALL Java_org_veltrano_game_MainActivity_onShareStart(JNIEnv*, jobject) {
    onShareStart();
}

JNIEXPORT void JNICALL Java_org_veltrano_game_MainActivity_onShareComplete(JNIEnv* env, jobject,
                                                                           jint platform,
                                                                           jint errorCode,
                                                                           jstring message) {
    // Both codes pass through unchanged; a null message arrives as empty text.
    onShareComplete(platform, errorCode, toString(env, message));
}

JNIEXPORT jint JNICALL Java_org_veltrano_game_MainActivity_getMaxLevel(JNIEnv*, jobject) {
    return getMaxLevel();
}

}  // extern "C"
