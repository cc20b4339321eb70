#pragma once
#include <string>

// The pass the inventory text takes on its way to and from the store. It does not
// change the text; it marks the one place a real cipher would go.
std::string Encrypto(const std::string& text);
std::string Decrypto(const std::string& text);
