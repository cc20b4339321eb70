#pragma once
#include <string>

namespace fe {

// The leading decimal number of a text as atoi reads it (leading blanks, a sign, digits;
// "12abc" is 12, "abc" is 0), except that a number beyond int stops at INT_MAX or
// INT_MIN instead of wrapping: the store and the data files both hold numbers as text.
int leadingInteger(const std::string& text);

}  // namespace fe
