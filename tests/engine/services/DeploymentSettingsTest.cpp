#include "CapturedLog.h"
#include "DataDirectory.h"
#include "DeploymentSettings.h"
#include "ScopedTempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

const std::string kShipped =
    std::string(FE_SOURCE_DIR) + "/Resources/" + fe::DeploymentSettings::kShippedFile;

class DeploymentSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fe::DataDirectory::set(dir.path());
        settings.reset();
    }
    void TearDown() override {
        settings.reset();
        fe::DataDirectory::set("");
    }
    void writeOverride(const std::string& text) {
        std::ofstream(dir.file(fe::DeploymentSettings::kOverrideFile)) << text;
    }
    ScopedTempDir dir;
    fe::DeploymentSettings& settings = fe::DeploymentSettings::getInstance();
    CapturedLog log;
};

TEST_F(DeploymentSettingsTest, TheShippedFileGivesEverySetting) {
    settings.load(kShipped);
    // No check-in server ships: the play script runs one, or the player names one.
    EXPECT_EQ(settings.checkinUrl(), "");
    EXPECT_EQ(settings.get("analytics_app_key"), "");
    EXPECT_EQ(settings.get("game_analytics_app_id").size(), 32u);
    EXPECT_FALSE(settings.get("share_link").empty());
    EXPECT_FALSE(settings.get("rate_url").empty());
    EXPECT_FALSE(settings.get("web_url").empty());
    EXPECT_EQ(settings.language(), "");
    EXPECT_EQ(settings.onlineParam("ad_cp_freq"), "3");
    EXPECT_EQ(settings.onlineParam("lifeChaFreq"), "3");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(DeploymentSettingsTest, TheOverrideBeatsTheShippedFileAndFlagsBeatBoth) {
    writeOverride(
        R"({"checkin_server": "https://checkin.example/game", "online_params": {"ad_cp_freq": "5", "lifeChaFreq": 2}})");
    std::vector<std::string> args = {"--level", "3", "--set", "online_params.ad_cp_freq=7",
                                     "--set=web_url=https://w.example/"};
    EXPECT_TRUE(settings.parseCommandLine(args));
    EXPECT_EQ(args, (std::vector<std::string>{"--level", "3"}));
    settings.load(kShipped);
    EXPECT_EQ(settings.checkinUrl(), "https://checkin.example/game/checkin.php");
    EXPECT_EQ(settings.onlineParam("ad_cp_freq"), "7");
    EXPECT_EQ(settings.onlineParam("lifeChaFreq"), "2");
    EXPECT_EQ(settings.get("web_url"), "https://w.example/");
    EXPECT_EQ(settings.get("rate_url"), "https://example.com/fondelia/rate");
}

TEST_F(DeploymentSettingsTest, AMalformedFileIsLoggedAndTheLayersBelowHold) {
    settings.load(std::string(FE_TEST_DIR) + "/fixtures/malformed_settings.json");
    EXPECT_TRUE(log.contains("malformed_settings.json is not a JSON object"));
    EXPECT_EQ(settings.checkinServer(), "");
    EXPECT_EQ(settings.onlineParam("ad_cp_freq"), "");

    writeOverride("{ not json");
    settings.load(kShipped);
    EXPECT_TRUE(log.contains("settings.json is not a JSON object"));
    EXPECT_EQ(settings.onlineParam("ad_cp_freq"), "3");
}

TEST_F(DeploymentSettingsTest, BadValuesAreRefusedOneByOne) {
    writeOverride(R"({"checkin_server": "file:///etc/passwd", "rate_url": 12, "colour": "red",
                      "online_params": {"ad_cp_freq": ["1"]}, "web_url": "https://ok.example/"})");
    settings.load(kShipped);
    EXPECT_EQ(settings.checkinServer(), "");
    EXPECT_EQ(settings.get("rate_url"), "https://example.com/fondelia/rate");
    EXPECT_EQ(settings.onlineParam("ad_cp_freq"), "3");
    EXPECT_EQ(settings.get("web_url"), "https://ok.example/");
    EXPECT_EQ(settings.get("colour"), "");
    EXPECT_TRUE(log.contains("checkin_server must be an http or https address"));
    EXPECT_TRUE(log.contains("rate_url must be text"));
    EXPECT_TRUE(log.contains("unknown setting colour"));
    EXPECT_TRUE(log.contains("online parameter ad_cp_freq must be text"));
}

TEST_F(DeploymentSettingsTest, CommandLineFlagsNeedTheirValues) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        const char* logPart;
    };
    const Case cases[] = {
        {{"--set"}, false, "--set needs a value"},
        {{"--data-dir"}, false, "--data-dir needs a value"},
        {{"--set", "novalue"}, false, "wants key=value"},
        {{"--set", "=x"}, false, "wants key=value"},
        {{"--set", "online_params.ad_cp_freq="}, true, ""},
    };
    for (const Case& c : cases) {
        auto args = c.args;
        EXPECT_EQ(settings.parseCommandLine(args), c.ok) << c.args.back();
        EXPECT_TRUE(args.empty());
        if (*c.logPart) {
            EXPECT_TRUE(log.contains(c.logPart)) << c.logPart;
        }
    }
}

TEST_F(DeploymentSettingsTest, DataDirFlagChoosesTheDataFolder) {
    ScopedTempDir other;
    std::vector<std::string> args = {"--data-dir", other.path()};
    EXPECT_TRUE(settings.parseCommandLine(args));
    EXPECT_EQ(fe::DataDirectory::path(), other.path() + "/");
    fe::DataDirectory::set(dir.path());
}

}  // namespace
