/*
 * Stores values as integers, booleans and text through UserDefault, closes and reopens the SQLite
 * file, and reads each key back with all three typed gets. The backend belongs to a singleton, so
 * it is taken out again at the end.
 */
#include "ScopedTempDir.h"
#include "SqliteSettingsBackend.h"
#include "UserDefault.h"

#include <gtest/gtest.h>

namespace {

// What each typed get returns for a value stored as another type, read back from the
// file so the stored kind is the one the next run sees.
TEST(UserDefault, GetsOfOneTypeConvertValuesStoredAsAnother) {
    enum Stored { AsInt, AsBool, AsText };
    // The stored field picks which of i, b and s is written; the other two are fillers.
    struct Case {
        Stored stored;
        int i;
        bool b;
        const char* s;
        int asInt;
        bool asBool;
        const char* asText;
    };
    // Text gives the integer it starts with, so "42abc" is 42 and "abc" is 0, and a number too
    // large for int stops at its limit. As a boolean, a nonzero number, "TRUE" and "yes" count as
    // true, while "abc" and empty text do not.
    const Case cases[] = {
        {AsInt, 12, false, "", 12, true, "12"},
        {AsInt, 0, false, "", 0, false, "0"},
        {AsInt, -3, false, "", -3, true, "-3"},
        {AsBool, 0, true, "", 1, true, "true"},
        {AsBool, 0, false, "", 0, false, "false"},
        {AsText, 0, false, "42abc", 42, true, "42abc"},
        {AsText, 0, false, "  7", 7, true, "  7"},
        {AsText, 0, false, "abc", 0, false, "abc"},
        {AsText, 0, false, "", 0, false, ""},
        {AsText, 0, false, "TRUE", 0, true, "TRUE"},
        {AsText, 0, false, "yes", 0, true, "yes"},
        {AsText, 0, false, "false", 0, false, "false"},
        {AsText, 0, false, "99999999999", 2147483647, true, "99999999999"},
        {AsText, 0, false, "-99999999999", -2147483647 - 1, true, "-99999999999"},
    };
    ScopedTempDir dir;
    auto& store = fe::UserDefault::getInstance();
    store.setBackend(fe::SqliteSettingsBackend::open(dir.file("s.sqlite")));
    for (size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        std::string key = "k" + std::to_string(n);
        if (c.stored == AsInt) store.setIntegerForKey(key, c.i);
        if (c.stored == AsBool) store.setBoolForKey(key, c.b);
        if (c.stored == AsText) store.setStringForKey(key, c.s);
    }
    store.setBackend(nullptr);  // closes and writes the file
    store.setBackend(fe::SqliteSettingsBackend::open(dir.file("s.sqlite")));
    for (size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        std::string key = "k" + std::to_string(n);
        // The defaults passed here differ from the expected results, so a get that wrongly fell
        // back to its default would fail.
        EXPECT_EQ(store.getIntegerForKey(key, 99), c.asInt) << key << " " << c.asText;
        EXPECT_EQ(store.getBoolForKey(key, !c.asBool), c.asBool) << key << " " << c.asText;
        EXPECT_EQ(store.getStringForKey(key, "default"), c.asText) << key;
    }
    // Only a key that was never stored gives back the caller's default.
    EXPECT_EQ(store.getIntegerForKey("missing", 5), 5);
    EXPECT_TRUE(store.getBoolForKey("missing", true));
    EXPECT_EQ(store.getStringForKey("missing", "d"), "d");
    store.setBackend(nullptr);
}

}  // namespace
