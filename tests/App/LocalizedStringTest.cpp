/*
 * Checks how localized texts are looked up in fixture folders: how odd lines of a strings file
 * read, when the file is parsed and which language's file is chosen. The parsed table outlives a
 * single lookup, so the fixture purges it around each test, and a test that needs another file or
 * language after a successful lookup purges it in between. The folder and the language have to be
 * set before the lookup that fills the table, since later changes do not reach a filled one.
 */
#include "DeviceLanguage.h"
#include "GameDataTestSupport.h"
#include "LocalizedString.h"
#include "ScopedEnvironment.h"

#include <string>

namespace {

class LocalizedStringTest : public fe::test::GameDataTest {
protected:
    void SetUp() override {
        GameDataTest::SetUp();
        // A fixed language keeps the results independent of the locale of the machine running the
        // tests.
        fe::setLanguageOverride("en");
        PurgeLocalizedStringCache();
    }
    void TearDown() override {
        PurgeLocalizedStringCache();
        fe::setLanguageOverride("");
        GameDataTest::TearDown();
    }
    // Parses the file at the first lookup, so every case starts on a fresh table.
    std::string text(const char* folder, const char* key) {
        useFixtures(folder);
        // The result is thrown away on purpose: this lookup fills the table, and the next one
        // reads from it. Without it the case for "twice" would get "second", the answer given by
        // the lookup that does the parsing.
        LocalizedString("model_cannon", nullptr);
        return LocalizedString(key, nullptr);
    }
};

TEST_F(LocalizedStringTest, FileQuirksAsTheTableReadsThem) {
    struct Case {
        const char* folder;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"lang", "model_cannon", "Cannon"},
        {"lang", "model_laser", "Laser"},  // no spaces: the dropped character is the quote
        {"lang", "site", "Visit http://fondelia.example/help"},
        {"lang", "ruled", "ruled"},          // "////" anywhere hides the line
        {"lang", "commented", "commented"},  // so does "/*"
        {"lang", "multi", "Line one\nLine two"},
        {"lang", "twice", "first"},
        {"lang", "empty", "empty"},
        {"lang", "no equals sign here", "no equals sign here"},
        {"lang", "tabbed", "tab value"},
        {"lang", "semis", "wait;;"},
        {"lang", "sum", "1 + 1 = 2"},  // only the first "=" splits
        {"lang", "missing_key", "missing_key"},
        {"crlf", "hello", "Hi\";\r"},  // the carriage return shields quote and ";"
        {"crlf", "bye", "Bye\";\r"},
        {"nonewline", "first", "one"},
        {"nonewline", "last", "ab"},  // the file's last byte is never read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " " + c.key);
        // Otherwise the table filled from "lang" would still answer when the cases move on to
        // "crlf" and "nonewline".
        PurgeLocalizedStringCache();
        EXPECT_EQ(text(c.folder, c.key), c.expected);
    }
}

TEST_F(LocalizedStringTest, TheVeryFirstLookupOfATwiceDefinedKeyGetsTheSecond) {
    useFixtures("lang");
    EXPECT_STREQ(LocalizedString("twice", nullptr), "second");
    EXPECT_STREQ(LocalizedString("twice", nullptr), "first");
}

TEST_F(LocalizedStringTest, ReturnedTextsStayValidAcrossLookups) {
    useFixtures("lang");
    const char* first = LocalizedString("multi", nullptr);
    // Looked up before the first text is checked, so a buffer reused between calls would show up
    // as "Cannon" in both.
    const char* later = LocalizedString("model_cannon", nullptr);
    EXPECT_STREQ(first, "Line one\nLine two");
    EXPECT_STREQ(later, "Cannon");
    const char* key = "not there";
    // On two char pointers EXPECT_EQ compares addresses: an unknown key comes back as the very
    // pointer passed in, so that result lives only as long as the caller's key.
    EXPECT_EQ(LocalizedString(key, nullptr), key);
}

TEST_F(LocalizedStringTest, AMissingFileIsTriedAgainAtEveryLookup) {
    useFixtures("missing");
    EXPECT_STREQ(LocalizedString("model_cannon", nullptr), "model_cannon");
    // There is no purge here, so a failed read must not count as a filled table.
    useFixtures("lang");
    EXPECT_STREQ(LocalizedString("model_cannon", nullptr), "Cannon");
}

TEST_F(LocalizedStringTest, LanguageIsChosenWhenTheTableIsFilled) {
    useFixtures("chinese");
    fe::setLanguageOverride("zh_CN");
    EXPECT_STREQ(LocalizedString("model_cannon", nullptr), "大炮");
    fe::setLanguageOverride("en");
    EXPECT_STREQ(LocalizedString("model_cannon", nullptr), "大炮");  // fixed until purged
    PurgeLocalizedStringCache();
    EXPECT_STREQ(LocalizedString("model_cannon", nullptr), "Cannon");
}

TEST_F(LocalizedStringTest, WithoutAnOverrideTheDeviceLocaleChoosesTheFile) {
    struct Case {
        const char* lang;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, "Cannon"},  // no locale at all reads as English
        {"C", "Cannon"},     {"fr_FR.UTF-8", "Cannon"}, {"zh_CN.UTF-8", "大炮"}, {"zh_TW", "大炮"},
    };
    useFixtures("chinese");
    // An empty override withdraws the "en" from SetUp, which would otherwise decide before the
    // locale is looked at.
    fe::setLanguageOverride("");
    // LANGUAGE is cleared for the whole test so that a value from the surrounding shell cannot
    // sway cases that vary LANG alone.
    ScopedEnvironment noLanguageList("LANGUAGE", nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang ? c.lang : "(unset)");
        ScopedEnvironment lang("LANG", c.lang);
        PurgeLocalizedStringCache();
        EXPECT_STREQ(LocalizedString("model_cannon", nullptr), c.expected);
    }
}

}  // namespace
