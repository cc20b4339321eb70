/*
 * Both functions log their text and return an unchanged copy.
 */
#include "Encrypto.h"

#include "Log.h"

std::string Encrypto(const std::string& text) {
    fe::log("加密字符串 %s", text.c_str());
    return text;
}

std::string Decrypto(const std::string& text) {
    fe::log("解密字符串 %s", text.c_str());
    return text;
}
