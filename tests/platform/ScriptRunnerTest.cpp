// Scripts played against a small scene (a red ground and one "Play" button in the
// middle) through the whole application, headless.
#include "Application.h"
#include "AudioEngine.h"
#include "CapturedLog.h"
#include "Clock.h"
#include "DataDirectory.h"
#include "DeploymentSettings.h"
#include "Director.h"
#include "Image.h"
#include "LabelTTF.h"
#include "Layer.h"
#include "LayerColor.h"
#include "Log.h"
#include "Menu.h"
#include "MenuItemLabel.h"
#include "Scene.h"
#include "ScopedTempDir.h"
#include "ScriptedRunOptions.h"
#include "Sprite.h"
#include "Texture2D.h"
#include "UserDefault.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <tuple>

namespace {

using nlohmann::json;

// The game the scripts play, and a probe as well: the application takes it by reference, so a test
// can set endOnTap before the run and read the recorded counts and times after it.
class ButtonScene : public fe::ApplicationDelegate {
public:
    bool applicationDidFinishLaunching() override {
        launched = true;
        // Read before the button can be tapped, so it holds what an earlier run left in the store,
        // or 0 in a fresh folder.
        tapsAtLaunch = fe::UserDefault::getInstance().getIntegerForKey("taps", 0);
        fe::Scene* scene = fe::Scene::create();
        scene->addChild(fe::LayerColor::create(fe::Color4B(200, 30, 30, 255)));
        auto* item =
            fe::MenuItemLabel::create(fe::LabelTTF::create("Play", "Arial", 40), [this](fe::Ref*) {
                // A tap leaves three traces the tests look for among the events: this log line,
                // the sound and the store write.
                fe::log("Test: Play selected");
                fe::AudioEngine::getInstance().playEffect("audio/tap.mp3");
                auto& store = fe::UserDefault::getInstance();
                store.setIntegerForKey("taps", store.getIntegerForKey("taps") + 1);
                if (endOnTap) fe::Director::getInstance().end();
            });
        scene->addChild(fe::Menu::create({item}), 1, 7);  // at the centre, (320, 480)
        // 2 × 2 texels of four bytes each make the 16 bytes; the name given here is what the dump
        // shows as the sprite's texture.
        auto* dot = fe::Sprite::createWithTexture(fe::Texture2D::createWithPixels(
            2, 2, std::vector<unsigned char>(16, 255), "hidden-dot"));
        dot->setVisible(false);
        dot->setColor(fe::Color3B{120, 120, 120});  // greyed, as a covered gem
        scene->addChild(dot, 2, 9);
        fe::Director::getInstance().runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {
        fe::Director::getInstance().stopAnimation();
        framesAtBackground = fe::Director::getInstance().getTotalFrames();
    }
    void applicationWillEnterForeground() override {
        // Count and clock are taken before the animation starts again, so a frame drawn while in
        // the background would show as a difference from framesAtBackground.
        framesAtForeground = fe::Director::getInstance().getTotalFrames();
        clockAtForeground = fe::Clock::now();
        fe::Director::getInstance().startAnimation();
    }
    bool launched = false;
    bool endOnTap = false;  // the button then works as an exit button
    int tapsAtLaunch = 0;
    uint64_t framesAtBackground = 0, framesAtForeground = 0;
    double clockAtForeground = 0;
};

class ScriptRunner : public ::testing::Test {
protected:
    // Director, clock and data directory are shared by the whole process, so each test puts them
    // back; otherwise the next one would start with this run's scene, time and folder.
    void TearDown() override {
        fe::Director::getInstance().reset();
        fe::Clock::useSystem();
        fe::DataDirectory::set("");
    }

    // Runs the script; the events file is read into `events`.
    int run(const std::string& script) {
        // Every run of a test uses the same folder, so what one run stores under data/ is there
        // for the next.
        fe::LaunchOptions o = scriptedRunOptions(dir, script);
        o.settings = settings;
        // The application is a temporary: it is already destroyed when the events file is opened
        // below.
        int status = fe::Application(scene, o).run();
        std::ifstream in(o.eventsFile);
        // Events are appended, so a second run in one test adds to those of the first unless the
        // test clears them. A line that is not JSON throws and fails the test.
        for (std::string line; std::getline(in, line);) events.push_back(json::parse(line));
        return status;
    }
    // The first event of a type whose text field holds `part`, or null.
    const json* find(const std::string& type, const std::string& field, const std::string& part) {
        // Matches a part of the text, so "wait 1" would also find "wait 10"; an event without the
        // field counts as empty text. The pointer leads into `events` and may dangle once another
        // run appends to it.
        for (const json& e : events)
            if (e["type"] == type && e.value(field, "").find(part) != std::string::npos) return &e;
        return nullptr;
    }

    ScopedTempDir dir;
    ButtonScene scene;
    std::vector<std::string> settings;  // --set flags of the run
    std::vector<json> events;
};

TEST_F(ScriptRunner, TapOnAMenuItemShowsItsCallBackInTheEvents) {
    // At 60 frames a second the two waits take 1.0 s and each tap takes one frame, so the answer
    // to the second tap is stamped 1.0 + 2/60 s.
    ASSERT_EQ(run("wait 0.5\ntap 20 20\nwait 0.5\ntap 320 480\nwait 0.1\n"), 0);
    const json* tap = find("script", "command", "tap 320 480");
    const json* selected = find("log", "line", "Test: Play selected");
    ASSERT_TRUE(tap && selected);
    // Script lines count from 1, and the tap on the button is the fourth.
    EXPECT_EQ((*tap)["line"], 4);
    // The button answers the tap on it, in the frame of that tap, and not the one beside it.
    EXPECT_NEAR((*selected)["t"].get<double>(), 1.0 + 2.0 / 60, 1e-4);
    // Both pointers lead into the same vector, so their difference is the order of the events: the
    // command is noted before the log line it causes.
    EXPECT_GT(selected - tap, 0);
    int selections = 0;
    // find() stops at the first match; counting them all shows that the tap at (20, 20) did not
    // select the button too.
    for (const json& e : events)
        selections += e["type"] == "log" && e["line"] == "Test: Play selected";
    EXPECT_EQ(selections, 1);
    ASSERT_TRUE(find("log", "line", "Renderer: opengl"));
    // The data folder keeps the run's log.
    std::ifstream log(dir.file("data/fondelia.log"));
    // A log file that is missing reads as empty text, so the check below fails in that case too.
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Renderer: opengl"), std::string::npos) << text;
}

TEST_F(ScriptRunner, EventsShowSoundsAndStoreWritesAndTheStoreStaysInTheDataFolder) {
    ASSERT_EQ(run("tap 320 480\n"), 0);
    const json* sound = find("audio", "path", "audio/tap.mp3");
    const json* write = find("store_set", "key", "taps");
    // Both pointers are used up before the second run below, which may move the events in memory.
    ASSERT_TRUE(sound && write);
    EXPECT_EQ((*sound)["op"], "playEffect");
    EXPECT_EQ((*write)["value"], "1");
    // Nothing waits before the tap, so its own single frame is all the time that has passed.
    EXPECT_NEAR((*write)["t"].get<double>(), 1.0 / 60, 1e-4);
    // The next run with the same folder finds what the first one stored.
    ASSERT_EQ(run("wait 0.1\n"), 0);
    // The first run raised the count from 0 to 1 and the second taps nothing, so 1 can come only
    // from the kept store.
    EXPECT_EQ(scene.tapsAtLaunch, 1);
}

TEST_F(ScriptRunner, TheGameEndingTheDirectorEndsTheRun) {
    scene.endOnTap = true;
    // The tap ends the game while two commands are still to come; that counts as a normal end,
    // with status 0.
    ASSERT_EQ(run("tap 320 480\nwait 1\ntap 320 480\n"), 0);
    EXPECT_TRUE(find("log", "line", "Test: Play selected"));
    EXPECT_FALSE(find("script", "command", "wait 1")) << "the run went on after the end";
    EXPECT_TRUE(find("log", "line", "Application: quitting"));
}

TEST_F(ScriptRunner, SettingFlagsAndTheDataFoldersSettingsReachTheDeploymentSettings) {
    // The folder has to be made first, because an ofstream creates a file but not the directory
    // around it.
    std::filesystem::create_directories(dir.file("data"));
    std::ofstream(dir.file("data/settings.json")) << R"({"rate_url": "https://rate.example/"})";
    // One key comes from a flag and the other from the file, so the test shows that both sources
    // arrive, not which would win for the same key.
    settings = {"web_url=https://web.example/"};
    ASSERT_EQ(run("wait 0.1\n"), 0);
    auto& deployment = fe::DeploymentSettings::getInstance();
    EXPECT_EQ(deployment.get("web_url"), "https://web.example/");
    EXPECT_EQ(deployment.get("rate_url"), "https://rate.example/");
}

TEST_F(ScriptRunner, DumpListsTheScene) {
    ASSERT_EQ(run("wait 0.1\ndump tree\n"), 0);
    ASSERT_TRUE(find("dump", "file", "tree.json"));
    std::ifstream in(dir.file("out/tree.json"));
    ASSERT_TRUE(in);
    json tree = json::parse(in);
    EXPECT_EQ(tree["class"], "Scene");
    // Ground, menu and dot, in the order they were added, which agrees with the z of 1 and 2 given
    // to the last two. The indexes below rely on it.
    ASSERT_EQ(tree["children"].size(), 3u);
    const json& hidden = tree["children"][2];  // says what it would show
    EXPECT_EQ(hidden["class"], "Sprite");
    EXPECT_EQ(hidden["visible"], false);
    EXPECT_EQ(hidden["texture"], "hidden-dot");
    EXPECT_EQ(hidden["color"], json::array({120, 120, 120}));
    // The ground and the menu carry a touch entry, false and true; a plain sprite has none at all.
    EXPECT_FALSE(hidden.contains("touch"));
    EXPECT_EQ(tree["children"][0]["class"], "LayerColor");
    EXPECT_EQ(tree["children"][0]["touch"], false);
    const json& menu = tree["children"][1];
    EXPECT_EQ(menu["class"], "Menu");
    EXPECT_EQ(menu["tag"], 7);
    EXPECT_EQ(menu["z"], 1);
    EXPECT_EQ(menu["touch"], true);
    // The label hangs two levels below the menu: the menu holds the item, and the item holds its
    // label.
    const json& label = menu["children"][0]["children"][0];
    EXPECT_EQ(menu["children"][0]["class"], "MenuItemLabel");
    EXPECT_EQ(label["class"], "LabelTTF");
    EXPECT_EQ(label["text"], "Play");
    EXPECT_EQ(label["visible"], true);
    EXPECT_EQ(label["opacity"], 255);
    EXPECT_EQ(label["color"], json::array({255, 255, 255}));
    const json& b = label["bounds"];  // x, y, width, height in the world
    // Left edge plus half the width is the label's middle, which has to be half of the 640 × 960
    // window: (320, 480).
    EXPECT_NEAR(b[0].get<float>() + b[2].get<float>() / 2, 320, 0.5);
    EXPECT_NEAR(b[1].get<float>() + b[3].get<float>() / 2, 480, 0.5);
    EXPECT_GT(label["size"][0].get<float>(), 40);
}

TEST_F(ScriptRunner, ScreenshotIsWrittenAsPng) {
    ASSERT_EQ(run("wait 0.1\nscreenshot first\n"), 0);
    fe::Image png;
    ASSERT_TRUE(png.initWithImageFile(dir.file("out/first.png")));
    // The size is asserted, not just expected, because the indexes below assume 640 pixels to a
    // row and would otherwise read the wrong pixels or run past the data.
    ASSERT_EQ(png.getWidth(), 640);
    ASSERT_EQ(png.getHeight(), 960);
    const auto& px = png.getData();
    EXPECT_EQ(px[0], 200);  // the red ground in the top-left corner
    EXPECT_EQ(px[1], 30);
    // Row 480, column 320, four bytes to a pixel: (307200 + 320) * 4 = 1230080.
    size_t middle = (size_t(480) * 640 + 320) * 4;  // somewhere in the white "Play"
    bool ink = false;
    // Looks along 80 pixels of one row, since a single one could fall between two letters. Green
    // tells them apart: 30 on the ground, 255 in the white text.
    for (size_t x = middle - 40 * 4; x < middle + 40 * 4; x += 4) ink |= px[x + 1] > 200;
    EXPECT_TRUE(ink);
}

TEST_F(ScriptRunner, AScreenshotOrDumpThatCannotBeWrittenFailsTheRunAfterItsEnd) {
    // A plain file named "out" keeps a folder of that name from being made, whatever rights the
    // test runs with.
    std::ofstream(dir.file("out")) << "a file where the output folder should be";
    for (const char* script : {"screenshot first\nwait 0.1\n", "dump tree\nwait 0.1\n"}) {
        CapturedLog log;
        // Without this the second round could find the "wait 0.1" of the first and pass wrongly.
        events.clear();
        EXPECT_EQ(run(script), 1) << script;
        EXPECT_TRUE(find("script", "command", "wait 0.1")) << "the run stopped early";
    }
}

TEST_F(ScriptRunner, BackgroundStopsTheFramesWhileTheClocksMoveOn) {
    // One second past what a float holds in whole seconds.
    ASSERT_EQ(run("wait 1\nbackground\nwait 5\nadvance-clock 16777217\nforeground\nwait 1\n"), 0);
    // One second of waiting is 60 frames. The same count on return shows that the five seconds in
    // the background drew none.
    EXPECT_EQ(scene.framesAtBackground, 60u);
    EXPECT_EQ(scene.framesAtForeground, 60u);
    // Start time, both waits and the jump add up to 16778223. The clock has to stay a double all
    // the way to be this exact.
    EXPECT_NEAR(scene.clockAtForeground, 1000 + 1 + 5 + 16777217, 1e-3);
    // The events' time moved through the background wait as well.
    const json* foreground = find("script", "command", "foreground");
    ASSERT_TRUE(foreground);
    // 1 + 5 seconds: advance-clock moves the game's clock but adds nothing to the events' time.
    EXPECT_NEAR((*foreground)["t"].get<double>(), 6, 1e-3);
    ASSERT_TRUE(find("log", "line", "Application: background"));
    ASSERT_TRUE(find("log", "line", "Application: foreground"));
}

TEST_F(ScriptRunner, BadScriptStopsWithTheLineNumberAndStatus2) {
    struct Case {
        std::string script, reason;
    };
    for (const Case& c : {Case{"wait 1\njump 3\n", "line 2: unknown command 'jump'"},
                          Case{"tap 10 ten\n", "line 1: bad number 'ten'"},
                          Case{"wait 1\n\nscreenshot ../x\n", "line 3: bad name '../x'"}}) {
        CapturedLog log;
        EXPECT_EQ(run(c.script), 2) << c.script;
        EXPECT_TRUE(log.contains(c.reason)) << c.reason;
        // The first case has a good line before the bad one, and still nothing launches: the
        // script is checked whole before the game starts.
        EXPECT_FALSE(scene.launched);
    }
}

// What the window hands over between frames: a click at the middle of the 450 × 800
// window (after a press that lost its release), the Escape key, minimising and restoring.
class WindowEvents : public ButtonScene {
public:
    bool applicationDidFinishLaunching() override {
        // Comes first because it gives the director the running scene that the key layer is added
        // to.
        ButtonScene::applicationDidFinishLaunching();
        auto* keys = new KeyLayer();
        keys->autorelease();
        fe::Director::getInstance().getRunningScene()->addChild(keys);
        // A press off the button whose release never came, then a click on the button.
        for (auto [type, x, y] :
             {std::tuple{SDL_MOUSEBUTTONDOWN, 10, 10}, std::tuple{SDL_MOUSEBUTTONDOWN, 225, 400},
              std::tuple{SDL_MOUSEBUTTONUP, 225, 400}}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            // SDL copies the event into its queue, so the local may go out of scope. The queue
            // keeps the order: press, press, release, key, minimise, restore.
            SDL_PushEvent(&e);
        }
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&key);
        for (Uint8 w : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = w;
            SDL_PushEvent(&e);
        }
        return true;
    }
    struct KeyLayer : fe::Layer {
        KeyLayer() {
            // Called by hand because the layer is built with new and not through a create().
            init();
            setKeypadEnabled(true);
        }
        void keyBackClicked() override { fe::log("Test: back key"); }
    };
};

TEST_F(ScriptRunner, WindowInputBecomesTouchesInDesignPointsAndTheBackKey) {
    // Does not use run(), which would play the fixture's own scene in a 640 × 960 window.
    WindowEvents window;
    std::ofstream(dir.file("script.txt")) << "wait 0.5\nwait 0.5\n";
    fe::LaunchOptions o;
    o.headless = true;  // 450 × 800: the design area is 640 × 1137.8, its middle (320, 568.9)
    o.script = dir.file("script.txt");
    o.eventsFile = dir.file("events.jsonl");
    o.dataDir = dir.file("data");
    ASSERT_EQ(fe::Application(window, o).run(), 0);
    std::ifstream in(o.eventsFile);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        json e = json::parse(line);
        if (e["type"] == "log") lines.push_back(e["line"]);
    }
    // The menu sits at the design area's middle, where the click landed.
    for (const char* want : {"Test: Play selected", "Test: back key", "Application: background",
                             "Application: foreground"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), want), lines.end()) << want;
    // The first "wait 0.5" is 30 frames, so the queued minimising takes effect after that wait and
    // not at launch.
    EXPECT_EQ(window.framesAtBackground, 30u);
}

}  // namespace
