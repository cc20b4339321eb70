/*
 * Tests fe::PlistReader in two ways: directly on text held in memory, and through FileUtils on
 * files written to a scratch folder. Direct tests wrap a body with plist() and inspect the
 * returned Value, while file tests call put() first and then ask for a map or a vector. Failures
 * are judged by an empty or reduced result plus the number of log lines that name the file. A
 * LogRecorder captures just the lines logged while it lives, so it has to exist before the call it
 * watches.
 */
#include "PlistReader.h"
#include "ResourceTestSupport.h"

#include <gtest/gtest.h>

namespace {

using PlistReaderTest = fe::test::ResourceTest;
using fe::Value;
using fe::ValueMap;
using fe::ValueVector;

// The body becomes the root value, so callers pass one complete element. The broken documents in
// the BadFile cases spell out their own markup instead.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">" +
           body + "</plist>";
}

TEST(PlistReader, ScalarsArriveAsTexts) {
    Value v = fe::PlistReader::parse(plist(R"(<dict>
        <key>s</key><string> two words &amp; more </string>
        <key>i</key><integer> 12 </integer>
        <key>r</key><real>12.7</real>
        <key>t</key><true/>
        <key>f</key><false/>
        <key>d</key><date>2024-01-02T03:04:05Z</date>
        <key>b</key><data>
            aGVs
            bG8=
        </data>
        <key>e</key><string></string>
    </dict>)"),
                                     "scalars");
    ASSERT_TRUE(v.isMap());
    // Spaces around a string's text are part of its value and the entity is decoded, whereas the
    // integer below loses its padding.
    EXPECT_EQ(v["s"].asString(), " two words & more ");
    EXPECT_EQ(v["i"].asString(), "12");
    EXPECT_EQ(v["r"].asString(), "12.7");
    // The number stays text until it is asked for, and asInt then cuts off the fraction: 12.7
    // gives 12, not 13.
    EXPECT_EQ(v["r"].asInt(), 12);
    EXPECT_EQ(v["t"].asString(), "1");
    EXPECT_EQ(v["f"].asString(), "0");
    EXPECT_TRUE(v["t"].asBool());
    EXPECT_FALSE(v["f"].asBool());
    EXPECT_EQ(v["d"].asString(), "2024-01-02T03:04:05Z");
    // The two source lines are joined with their white space removed, but the text stays in its
    // encoded form.
    EXPECT_EQ(v["b"].asString(), "aGVsbG8=");
    // An empty element must still give a string value, not a missing one.
    EXPECT_TRUE(v["e"].isString());
    EXPECT_EQ(v["e"].asString(), "");
}

TEST(PlistReader, NestedAndEmptyContainersKeepTheirShape) {
    Value v = fe::PlistReader::parse(plist(R"(<dict>
        <key>list</key><array><string>a</string><dict><key>k</key><integer>3</integer></dict>
            <array/></array>
        <key>empty</key><dict/>
    </dict>)"),
                                     "nested");
    const auto& list = v["list"].asValueVector();
    // ASSERT stops the test here, because the indexing below would run past the end of a shorter
    // list.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].asString(), "a");
    EXPECT_EQ(list[1]["k"].asInt(), 3);
    EXPECT_TRUE(list[2].isVector());
    EXPECT_TRUE(list[2].asValueVector().empty());
    EXPECT_TRUE(v["empty"].isMap());
    EXPECT_TRUE(v["empty"].asValueMap().empty());
}

TEST(PlistReader, KeyWithoutValueIsSkippedAndTheRestKept) {
    fe::test::LogRecorder log;
    // "lonely" is followed by another key and "last" by the end of the dictionary, the two ways a
    // key can lack its value. Each gives its own log line with the file and the key, hence two
    // mentions of the file and one of each key.
    Value v = fe::PlistReader::parse(
        plist("<dict><key>lonely</key><key>a</key><string>x</string><key>last</key></dict>"),
        "keys.plist");
    ASSERT_TRUE(v.isMap());
    EXPECT_EQ(v.asValueMap().size(), 1u);
    EXPECT_EQ(v["a"].asString(), "x");
    EXPECT_EQ(log.countMentioning("keys.plist"), 2u);
    EXPECT_EQ(log.countMentioning("lonely"), 1u);
    EXPECT_EQ(log.countMentioning("last"), 1u);
}

TEST(PlistReader, HostileNestingIsCutOffInsteadOfOverflowing) {
    // One chain far too deep, and a bush of many containers just below the cut.
    for (auto [depth, leaves] : {std::pair{5000, 0}, std::pair{200, 1000}}) {
        std::string deep;
        for (int i = 0; i < depth; ++i) deep += "<array>";
        for (int i = 0; i < leaves; ++i) deep += "<dict/>";
        for (int i = 0; i < depth; ++i) deep += "</array>";
        fe::test::LogRecorder log;
        Value v = fe::PlistReader::parse(plist(deep), "deep.plist");
        // The outer arrays survive the cut, so the result is still a vector and not an empty
        // Value.
        EXPECT_TRUE(v.isVector());
        // One line per refused container could mean up to 1000 lines in the second case, so the
        // report must come once per parse.
        EXPECT_EQ(log.countMentioning("deep.plist"), 1u) << depth << " deep";
    }
}

struct BadFile {
    // Serves as the file name and as the test name suffix, so it must be unique and made of
    // letters, digits or underscores.
    const char* label;
    const char* content;  // nullptr: the file does not exist
};

// ResourceTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PlistBadFiles : public fe::test::ResourceTest,
                      public ::testing::WithParamInterface<BadFile> {};

TEST_P(PlistBadFiles, GiveOneLogLineNamingTheFileAndAnEmptyResult) {
    const BadFile& c = GetParam();
    std::string name = std::string(c.label) + ".plist";
    if (c.content) put(name, c.content);
    fe::test::LogRecorder log;
    EXPECT_TRUE(fe::FileUtils::getInstance()->getValueMapFromFile(name).empty());
    // The total is checked as well as the mentions, so an extra line that leaves out the file name
    // fails too.
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.countMentioning(name), 1u);
    // Cleared so that the vector reader's report is counted apart from the map reader's.
    log.lines.clear();
    EXPECT_TRUE(fe::FileUtils::getInstance()->getValueVectorFromFile(name).empty());
    EXPECT_EQ(log.countMentioning(name), 1u);
}

// The last three cases are well-formed XML and still count as failures, because none of them holds
// a dictionary or array inside a plist root.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlistBadFiles,
    ::testing::Values(BadFile{"missing", nullptr}, BadFile{"empty", ""},
                      BadFile{"malformed", "<plist><dict><key>a</key><string>x</dict></plist>"},
                      BadFile{"truncated", "<plist><dict><key>a</key>"},
                      BadFile{"notxml", "just some words"},
                      BadFile{"binary", "bplist00\x01\x02\x03"},
                      BadFile{"otherroot", "<html><body>hi</body></html>"},
                      BadFile{"scalarroot", "<plist><string>x</string></plist>"},
                      BadFile{"emptyroot", "<plist></plist>"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PlistReaderTest, ArrayAndDictionaryReadersCheckTheRootKind) {
    put("list.plist", plist("<array><string>a</string><integer>2</integer></array>"));
    put("map.plist", plist("<dict><key>a</key><integer>1</integer></dict>"));
    auto* files = fe::FileUtils::getInstance();
    ValueVector list = files->getValueVectorFromFile("list.plist");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].asInt(), 2);
    EXPECT_EQ(files->getValueMapFromFile("map.plist").at("a").asInt(), 1);

    // Starts after the successful reads, so the counts below cover just the two mismatched ones.
    fe::test::LogRecorder log;
    EXPECT_TRUE(files->getValueMapFromFile("list.plist").empty());
    EXPECT_TRUE(files->getValueVectorFromFile("map.plist").empty());
    EXPECT_EQ(log.countMentioning("list.plist"), 1u);
    EXPECT_EQ(log.countMentioning("map.plist"), 1u);
}

}  // namespace
