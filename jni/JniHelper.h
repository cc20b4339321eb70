#pragma once
#include <jni.h>

#include <string>

namespace fe {

// The Java virtual machine that loaded the library, kept from JNI_OnLoad to JNI_OnUnload.
class JniHelper {
public:
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The text of a Java string in UTF-8 ("" for null); half a surrogate pair becomes
    // U+FFFD.
    static std::string toString(JNIEnv* env, jstring text);
};

}  // namespace fe
