#include "JniHelper.h"

#include <atomic>
#include <vector>

namespace fe {

namespace {
// The host may call in on any thread.
std::atomic<JavaVM*> g_vm{nullptr};

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isHighSurrogate(jchar c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool isLowSurrogate(jchar c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}
}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    g_vm = vm;
}

JavaVM* JniHelper::getJavaVM() {
    return g_vm;
}

std::string JniHelper::toString(JNIEnv* env, jstring text) {
    if (!env || !text) return "";
    // Read as UTF-16: the JVM's own "UTF" form writes characters beyond 16 bits as two
    // three-byte halves, which is not UTF-8 and would not match the same text from
    // anywhere else.
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<size_t>(length));
    if (length > 0) env->GetStringRegion(text, 0, length, units.data());
    if (env->ExceptionCheck()) return "";
    std::string result;
    result.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const jchar unit = units[i];
        if (isHighSurrogate(unit) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
            appendUtf8(result, 0x10000 + ((char32_t(unit) - 0xD800) << 10) +
                                   (char32_t(units[i + 1]) - 0xDC00));
            ++i;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendUtf8(result, 0xFFFD);  // half a pair stands for no character
        } else {
            appendUtf8(result, unit);
        }
    }
    return result;
}

}  // namespace fe
