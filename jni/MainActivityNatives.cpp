// The native methods of org.veltrano.game.MainActivity, and the library's load and
// unload hooks. Each entry point converts its Java arguments and calls the game. The game
// state they change is not locked, so the host calls them on the thread that runs the
// frame loop (on Android, queued to the GL thread) or while no frame runs.
#include "EngineServices.h"
#include "GameAnalytics.h"
#include "HostEntryPoints.h"
#include "JniHelper.h"
#include "Log.h"
#include "RendererEntry.h"

#include <jni.h>

#include <string>
#include <vector>

#ifdef __ANDROID__
#include <android/log.h>
#endif

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    // The engine's, the plug-in module's and the game-analytics kit's JNI layers all
    // share the one machine kept here; our local kits need nothing more from it.
    fe::JniHelper::setJavaVM(vm);
    // The host may call in (getMaxLevel, a coin reward) before the first frame, so the
    // player's store must be open from the start; the deployment settings (the analytics
    // key and identifier among them) are read with it.
    std::vector<std::string> noFlags;
    fe::EngineServices::start(noFlags);
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {
#ifdef __ANDROID__
    __android_log_print(ANDROID_LOG_DEBUG, "main", "JNI_OnUnload");
#else
    fe::log("JNI_OnUnload");
#endif
    // Values the entry points set since the last frame would otherwise wait for a flush
    // that never comes.
    fe::EngineServices::flush();
    fe::GameAnalytics::onKill();
    fe::JniHelper::setJavaVM(nullptr);
}

// The host's renderer: each new drawing surface, and the application leaving and
// regaining the foreground, on the thread that draws.
JNIEXPORT void JNICALL Java_org_veltrano_game_MainActivity_nativeInit(JNIEnv*, jclass, jint width,
                                                                      jint height) {
    RendererEntry::init(static_cast<int>(width), static_cast<int>(height));
}

JNIEXPORT void JNICALL Java_org_veltrano_game_MainActivity_nativeOnPause(JNIEnv*, jclass) {
    RendererEntry::enterBackground();
}

JNIEXPORT void JNICALL Java_org_veltrano_game_MainActivity_nativeOnResume(JNIEnv*, jclass) {
    RendererEntry::enterForeground();
}

JNIEXPORT void JNICALL Java_org_veltrano_game_MainActivity_awardApkCoins(JNIEnv* env, jclass,
                                                                         jstring key, jint coins) {
    awardApkCoins(fe::JniHelper::toString(env, key), static_cast<int>(coins));
}

JNIEXPORT void JNICALL Java_org_veltrano_game_MainActivity_addCoins(JNIEnv*, jclass, jint coins) {
    addCoins(static_cast<int>(coins));
}

JNIEXPORT void JNICALL Java_org_veltrano_game_MainActivity_onShareStart(JNIEnv*, jclass) {
    onShareStart();
}

JNIEXPORT void JNICALL Java_org_veltrano_game_MainActivity_onShareComplete(JNIEnv* env, jclass,
                                                                           jint platform,
                                                                           jint errorCode,
                                                                           jstring message) {
    onShareComplete(static_cast<int>(platform), static_cast<int>(errorCode),
                    fe::JniHelper::toString(env, message));
}

JNIEXPORT jint JNICALL Java_org_veltrano_game_MainActivity_getMaxLevel(JNIEnv*, jclass) {
    return static_cast<jint>(getMaxLevel());
}

}  // extern "C"
