// Headless runs draw only the frames someone looks at, and end with nothing left in the
// autorelease pool. A busy little scene (a turning sprite, a particle trail, a timer that
// writes the store, a button that logs, sounds and counts) is played through the whole
// application, in process and through the desktop program.
#include "Actions.h"
#include "Application.h"
#include "AudioEngine.h"
#include "AutoreleasePool.h"
#include "Clock.h"
#include "DataDirectory.h"
#include "Director.h"
#include "HttpClient.h"
#include "HttpRequest.h"
#include "HttpResponse.h"
#include "Image.h"
#include "LabelTTF.h"
#include "LayerColor.h"
#include "Log.h"
#include "Menu.h"
#include "MenuItemLabel.h"
#include "ParticleSystemQuad.h"
#include "Random.h"
#include "Scene.h"
#include "ScopedTempDir.h"
#include "ScriptedRunOptions.h"
#include "ShellCommand.h"
#include "Sprite.h"
#include "Texture2D.h"
#include "UserDefault.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Two runs' screenshots show the same picture: the same size, and no channel of any pixel
// more than 2 apart. The GL renderer draws a still picture from a copy it resampled itself
// once the picture has stood for a frame, and that copy may round a channel the other way
// than the GPU's own sampler (once for the copy, once more for a tint): a screenshot drawn
// with the frames before it and one drawn without may differ by that much, and no more.
::testing::AssertionResult samePicture(const std::string& a, const std::string& b) {
    fe::Image ia, ib;
    if (!ia.initWithImageFile(a) || !ib.initWithImageFile(b))
        return ::testing::AssertionFailure() << "cannot read " << a << " or " << b;
    if (ia.getWidth() != ib.getWidth() || ia.getHeight() != ib.getHeight())
        return ::testing::AssertionFailure() << "sizes differ";
    const auto &pa = ia.getData(), &pb = ib.getData();
    for (size_t i = 0; i < pa.size() && i < pb.size(); ++i) {
        if (std::abs(int(pa[i]) - int(pb[i])) > 2)
            return ::testing::AssertionFailure()
                   << "pixel " << i / 4 % size_t(ia.getWidth()) << ", "
                   << i / 4 / size_t(ia.getWidth()) << " differs: " << int(pa[i]) << " against "
                   << int(pb[i]);
    }
    return ::testing::AssertionSuccess();
}

// Every occurrence of `from` in `text` replaced, so two runs' folders read alike.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

class BusyScene : public fe::ApplicationDelegate {
public:
    bool applicationDidFinishLaunching() override {
        fe::Scene* scene = fe::Scene::create();
        scene->addChild(fe::LayerColor::create(fe::Color4B(20, 40, 90, 255)));
        auto* gem = fe::Sprite::createWithTexture(fe::Texture2D::createWithPixels(
            8, 8, std::vector<unsigned char>(8 * 8 * 4, 220), "gem"));
        gem->setPosition(320, 700);
        gem->setScale(6);
        gem->runAction(fe::RepeatForever::create(fe::RotateBy::create(1.3f, 360)));
        scene->addChild(gem, 1);
        if (auto* trail = fe::ParticleSystemQuad::create("res/particle/flash.plist")) {
            trail->setPosition(200, 300);
            trail->runAction(fe::RepeatForever::create(
                fe::Sequence::create({fe::MoveBy::create(0.7f, fe::Point(240, 0)),
                                      fe::MoveBy::create(0.7f, fe::Point(-240, 0))})));
            scene->addChild(trail, 2);
        }
        // Ticks a third of a second apart, written to the store as they come.
        scene->scheduleCallback(
            [](float) {
                auto& store = fe::UserDefault::getInstance();
                store.setIntegerForKey("ticks", store.getIntegerForKey("ticks") + 1);
            },
            "ticks", 0.33f);
        auto* item =
            fe::MenuItemLabel::create(fe::LabelTTF::create("Play", "Arial", 40), [](fe::Ref*) {
                fe::log("Test: Play selected, dice %u", fe::random32() % 100);
                fe::AudioEngine::getInstance().playEffect("audio/tap.mp3");
            });
        scene->addChild(fe::Menu::create({item}), 3);  // at the centre, (320, 480)
        fe::Director::getInstance().runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

class HeadlessFrames : public ::testing::Test {
protected:
    void TearDown() override {
        fe::Director::getInstance().reset();
        fe::Clock::useSystem();
        fe::DataDirectory::set("");
    }

    struct Run {
        int status = -1;
        std::string events;  // the folder's path reads "DIR"
        uint64_t frames = 0, drawn = 0;
        size_t poolLeft = 0;
    };

    Run run(const ScopedTempDir& dir, const std::string& script, bool drawEveryFrame) {
        fe::LaunchOptions o = scriptedRunOptions(dir, script);
        o.drawEveryFrame = drawEveryFrame;
        o.resources = FE_SOURCE_DIR "/Resources";
        o.seed = 5;
        Run r;
        r.status = fe::Application(scene, o).run();
        r.poolLeft = fe::AutoreleasePool::current().size();
        r.frames = fe::Director::getInstance().getTotalFrames();
        r.drawn = fe::Director::getInstance().getDrawnFrames();
        r.events = replaceAll(slurp(o.eventsFile), dir.path(), "DIR");
        fe::Director::getInstance().reset();
        return r;
    }

    BusyScene scene;
};

TEST_F(HeadlessFrames, EventsAndScreenshotsAreTheSameWithAndWithoutDrawingEveryFrame) {
    const std::string script =
        "wait 0.4\nscreenshot a\ntap 320 480\nwait 0.25\ndrag 100 100 500 900 0.3\n"
        "press 320 480\nwait 0.1\nscreenshot b\nrelease 320 480\nwait 1.7\ndump tree\n"
        "screenshot c\n";
    ScopedTempDir skipping, drawing;
    Run full = run(drawing, script, true);
    Run lean = run(skipping, script, false);
    ASSERT_EQ(lean.status, 0) << lean.events;
    ASSERT_EQ(full.status, 0) << full.events;
    EXPECT_EQ(lean.frames, full.frames);
    // Only the three screenshots drew; the run that draws every frame drew them all.
    EXPECT_EQ(lean.drawn, 0u);
    EXPECT_EQ(full.drawn, full.frames);
    EXPECT_EQ(lean.events, full.events);
    EXPECT_NE(lean.events.find("Test: Play selected"), std::string::npos) << lean.events;
    EXPECT_NE(lean.events.find("\"key\":\"ticks\""), std::string::npos) << lean.events;
    for (const char* file : {"out/a.png", "out/b.png", "out/c.png"})
        EXPECT_TRUE(samePicture(skipping.file(file), drawing.file(file))) << file;
    std::string a = slurp(skipping.file("out/tree.json")), b = slurp(drawing.file("out/tree.json"));
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

TEST_F(HeadlessFrames, QuitRightAfterTheLastInputLeavesNothingInThePool) {
    // The button's release starts its zoom back, an action given up at once: with "quit"
    // straight after, no frame ends to drain it.
    for (const char* script : {"wait 0.5\ntap 320 480\nquit\n", "press 320 480\nrelease 320 480\n",
                               "wait 0.2\ndrag 320 480 330 490 0.1\nquit\n"}) {
        ScopedTempDir dir;
        Run r = run(dir, script, false);
        EXPECT_EQ(r.status, 0) << script;
        EXPECT_EQ(r.poolLeft, 0u) << script;
    }
}

// A scene whose button asks a web address that refuses at once (nothing listens on port
// 1) and notes the frames between the question and the answer.
class AskingScene : public BusyScene {
public:
    bool applicationDidFinishLaunching() override {
        BusyScene::applicationDidFinishLaunching();
        auto* ask =
            fe::MenuItemLabel::create(fe::LabelTTF::create("Ask", "Arial", 40), [](fe::Ref*) {
                const uint64_t asked = fe::Director::getInstance().getTotalFrames();
                fe::HttpRequest* request = fe::HttpRequest::create();
                request->setUrl("http://127.0.0.1:1/checkin");
                request->setRequestType(fe::HttpRequest::Type::Get);
                request->setResponseCallback([asked](fe::HttpClient*, fe::HttpResponse* response) {
                    fe::log("Test: answer %s, %llu frames later",
                            response->isSucceed() ? "ok" : "failed",
                            static_cast<unsigned long long>(
                                fe::Director::getInstance().getTotalFrames() - asked));
                });
                fe::HttpClient::getInstance()->send(request);
            });
        fe::Menu* menu = fe::Menu::create({ask});
        menu->setPosition(320, 200);
        fe::Director::getInstance().getRunningScene()->addChild(menu, 4);
        return true;
    }
};

TEST_F(HeadlessFrames, AWebAnswerLandsInTheFrameThatAskedHoweverFastTheFramesRun) {
    AskingScene asking;
    for (bool drawEveryFrame : {false, true}) {
        ScopedTempDir dir;
        fe::LaunchOptions o = scriptedRunOptions(dir, "wait 0.2\ntap 320 200\nwait 0.5\n");
        o.drawEveryFrame = drawEveryFrame;
        ASSERT_EQ(fe::Application(asking, o).run(), 0);
        const std::string events = slurp(o.eventsFile);
        // The button asks on the release, between two frames; the answer is there in the
        // next one, however little wall time that frame takes.
        EXPECT_NE(events.find("Test: answer failed, 1 frames later"), std::string::npos)
            << (drawEveryFrame ? "drawing: " : "skipping: ") << events;
        fe::Director::getInstance().reset();
    }
}

// The game itself, through the desktop program: the map with its clouds and sparkles, a
// tap (wherever it lands: the same place both times) and a fling; drawing every frame
// changes nothing a script can see.
TEST(HeadlessProgram, TheGamesEventsAndScreenshotsAreTheSameWithAndWithoutDrawingEveryFrame) {
    ScopedTempDir lean, full;
    std::string events[2];
    int i = 0;
    for (const ScopedTempDir* dir : {&lean, &full}) {
        std::ofstream(dir->file("s.txt"))
            << "wait 1.5\nscreenshot map\ntap 96 212\nwait 1.2\nscreenshot popup\n"
               "tap 40 1100\nwait 0.8\ndrag 320 300 320 800 0.3\nwait 1\ndump end\n"
               "screenshot end\n";
        ShellOutcome o = runShell(std::string(FE_DESKTOP_PROGRAM) +
                                  " --resources " FE_SOURCE_DIR
                                  "/Resources --headless --window "
                                  "450x800 --seed 9 --start-time 1700000000 --script " +
                                  dir->file("s.txt") + " --data-dir " + dir->file("data") +
                                  " --events " + dir->file("e.jsonl") + " --screenshot-dir " +
                                  dir->file("out") + (dir == &full ? " --draw-every-frame" : ""));
        ASSERT_EQ(o.status, 0) << o.output;
        events[i++] = replaceAll(slurp(dir->file("e.jsonl")), dir->path(), "DIR");
    }
    EXPECT_EQ(events[0], events[1]);
    for (const char* file : {"out/map.png", "out/popup.png", "out/end.png"})
        EXPECT_TRUE(samePicture(lean.file(file), full.file(file))) << file;
    std::string a = slurp(lean.file("out/end.json")), b = slurp(full.file("out/end.json"));
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

// The desktop program ends such a run without a leak report, under the sanitizer build's
// leak checker too (elsewhere the variable is ignored and the run must simply succeed).
TEST(HeadlessProgram, QuitRightAfterATapEndsWithoutLeaks) {
    ScopedTempDir dir;
    std::ofstream(dir.file("s.txt")) << "wait 0.5\ntap 320 227.5\ntap 320 560\nquit\n";
    ShellOutcome o =
        runShell("ASAN_OPTIONS=detect_leaks=1 " + std::string(FE_DESKTOP_PROGRAM) +
                 " --resources " FE_SOURCE_DIR "/Resources --headless --window 450x800 --script " +
                 dir.file("s.txt") + " --data-dir " + dir.file("data") + " --seed 3");
    EXPECT_EQ(o.status, 0) << o.output;
    EXPECT_EQ(o.output.find("LeakSanitizer"), std::string::npos) << o.output;
}

}  // namespace
