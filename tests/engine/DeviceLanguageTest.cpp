/*
 * Checks how the language is chosen: an override wins, then the locale variables of the
 * environment decide, with English for anything unrecognised. A second suite checks the
 * command-line flag that sets the override. Both the environment and the override belong to the
 * whole process, so each test has to leave them as other tests expect.
 */
#include "DeviceLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// Puts LANG and LANGUAGE back as they were.
class DeviceLanguageTest : public ::testing::Test {
protected:
    // The override is cleared as well, since one left set would hide the environment from the
    // tests.
    void SetUp() override {
        _lang = saved("LANG");
        _language = saved("LANGUAGE");
        fe::setLanguageOverride("");
    }
    void TearDown() override {
        restore("LANG", _lang);
        restore("LANGUAGE", _language);
        fe::setLanguageOverride("");
    }
    // Null removes the variable, which is a different state from an empty value. The 1 makes
    // setenv replace an existing value.
    static void setOrUnset(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

private:
    // Copies the text, because a later setenv may invalidate the pointer from getenv. An empty
    // optional records that the variable was not set at all.
    static std::optional<std::string> saved(const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<std::string>& v) {
        setOrUnset(name, v ? v->c_str() : nullptr);
    }
    std::optional<std::string> _lang, _language;
};

// LANG is preferred over LANGUAGE, as the last row shows: en_GB with zh gives English. LANGUAGE
// counts when LANG is unset, and in zh_TW:en the first entry decides. French, C and no setting at
// all end in English.
TEST_F(DeviceLanguageTest, PreferredLocaleFromTheEnvironmentChoosesTheLanguage) {
    struct Case {
        const char* lang;
        const char* language;
        fe::LanguageType expected;
    };
    const Case cases[] = {
        {"zh_CN.UTF-8", nullptr, fe::LanguageType::Chinese},
        {"en_US.UTF-8", nullptr, fe::LanguageType::English},
        {"fr_FR.UTF-8", nullptr, fe::LanguageType::English},
        {"C", nullptr, fe::LanguageType::English},
        {nullptr, nullptr, fe::LanguageType::English},
        {nullptr, "zh_TW:en", fe::LanguageType::Chinese},
        {"en_GB.UTF-8", "zh", fe::LanguageType::English},
    };
    for (const Case& c : cases) {
        // Names the failing row. Null is swapped for a word because a std::string cannot be built
        // from a null pointer.
        SCOPED_TRACE(std::string(c.lang ? c.lang : "(unset)") + " / " +
                     (c.language ? c.language : "(unset)"));
        // Both variables are written for each row, so nothing carries over from the row before.
        setOrUnset("LANG", c.lang);
        setOrUnset("LANGUAGE", c.language);
        EXPECT_EQ(fe::currentLanguage(), c.expected);
    }
}

// The override and LANG disagree each time, so the result shows which one was used. The last check
// also needs the environment to be read afresh, since LANG changed after the first call.
TEST_F(DeviceLanguageTest, OverrideWinsOverTheDeviceUntilCleared) {
    setenv("LANG", "en_US.UTF-8", 1);
    unsetenv("LANGUAGE");
    fe::setLanguageOverride("zh-Hans");
    EXPECT_EQ(fe::currentLanguage(), fe::LanguageType::Chinese);
    setenv("LANG", "zh_CN.UTF-8", 1);
    fe::setLanguageOverride("en");
    EXPECT_EQ(fe::currentLanguage(), fe::LanguageType::English);
    fe::setLanguageOverride("");
    EXPECT_EQ(fe::currentLanguage(), fe::LanguageType::Chinese);
}

}  // namespace

namespace {

// The value may follow as its own argument or after an equals sign, and other arguments may come
// first. A flag at the end with no value counts as not given and leaves the override empty.
TEST(DeviceLanguageArgument, LanguageFlagSetsTheOverrideInEitherSpelling) {
    struct Case {
        std::vector<const char*> args;
        bool given;
        const char* override;
    };
    const Case cases[] = {
        {{"fondelia", "--language", "zh"}, true, "zh"},
        {{"fondelia", "--speed", "2", "--language=en_GB"}, true, "en_GB"},
        {{"fondelia", "--language"}, false, ""},
        {{"fondelia"}, false, ""},
    };
    for (const Case& c : cases) {
        // Without this, the value set by an earlier row would still be there for the rows that
        // expect none.
        fe::setLanguageOverride("");
        EXPECT_EQ(fe::applyLanguageArgument(static_cast<int>(c.args.size()), c.args.data()),
                  c.given);
        EXPECT_EQ(fe::languageOverride(), c.override);
    }
    // This suite has no fixture to clean up after it, so the override is cleared here for the
    // tests that follow.
    fe::setLanguageOverride("");
}

}  // namespace
