// The game's own screens, headless at 640 × 1136, drawn through the GlRenderer and the
// SdlRenderer: the level map, standing and while it scrolls slowly, a level popup's masked
// reveal (the stencil opening over the play screen's background as Play is pressed) and
// the play screen. The game is launched once, on two displays, one for each renderer; each
// screen is reached as a player would, then drawn afresh and finished frame after frame,
// in rounds that switch between the renderers every few frames, so that a machine whose
// load comes and goes slows both alike. Prints each screen's median frame time on both renderers
// and the median of the rounds' ratios.
//
//     build/default/bench/ScreenFrameBench
#include "AppDelegate.h"
#include "AudioEngine.h"
#include "AutoreleasePool.h"
#include "BenchTiming.h"
#include "Clock.h"
#include "DataDirectory.h"
#include "DesignViewport.h"
#include "Director.h"
#include "EngineServices.h"
#include "FileUtils.h"
#include "GameData.h"
#include "GamePlayLayer.h"
#include "GameScene.h"
#include "LaunchLayer.h"
#include "LetterboxRenderer.h"
#include "LevelDetailPopupLayer.h"
#include "LevelRecord.h"
#include "LevelRecordInfo.h"
#include "Random.h"
#include "RecordingRenderer.h"
#include "Scene.h"
#include "ScreenRenderer.h"
#include "SdlDisplay.h"
#include "SilentAudioBackend.h"
#include "TextureCache.h"
#include "TouchDispatcher.h"
#include "UserDefault.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 640, kHeight = 1136;
constexpr int kSettling = 2;  // a round's first frames on a renderer, not timed
constexpr int kFrames = 10;   // a round's timed frames on a renderer
constexpr int kRounds = 100;  // enough that a busy moment or two moves no median
enum Screen { kMap, kScrolling, kReveal, kPlay, kScreens };
const char* const kScreenNames[kScreens] = {"level map", "level map scrolling",
                                            "popup's masked reveal", "play screen"};

// Run before each frame is drawn: the scrolling map moves its layers a little.
std::function<void()> beforeEachFrame;

using bench::median;
using bench::seconds;

// One renderer on a headless display of its own, behind the letterbox the window draws
// through.
struct Side {
    fe::SdlDisplay display;
    fe::ScreenRenderer* renderer = nullptr;  // owned by the letterbox
    std::unique_ptr<fe::LetterboxRenderer> letterbox;

    bool open(fe::SdlDisplay::RendererChoice choice) {
        fe::SdlDisplay::Options options;
        options.headless = true;
        options.width = kWidth;
        options.height = kHeight;
        options.renderer = choice;
        if (!display.open(options)) return false;
        std::unique_ptr<fe::ScreenRenderer> owned = display.createScreenRenderer();
        renderer = owned.get();
        fe::DesignViewport viewport;
        viewport.setup(kWidth, kHeight);
        renderer->setDesignToPixels(viewport.designToPixels());
        renderer->setFinishEachFrame(true);
        letterbox = std::make_unique<fe::LetterboxRenderer>(std::move(owned));
        letterbox->setDesignSize(viewport.designSize());
        return true;
    }
};

// The running scene drawn afresh `frames` times through a side, each finished; the time
// of one.
double drawFrames(Side& side, int frames) {
    fe::Scene* scene = fe::Director::getInstance().getRunningScene();
    double start = seconds();
    for (int f = 0; f < frames; ++f) {
        if (beforeEachFrame) beforeEachFrame();
        side.letterbox->beginFrame();
        scene->visit(*side.letterbox, fe::AffineTransform::identity(), true);
        side.letterbox->endFrame();
    }
    return (seconds() - start) / frames;
}

void printStats(const fe::ScreenRenderer& renderer) {
    const auto& st = renderer.stats();
    std::printf(
        "  %s: %zu quads, %zu culled, %zu hidden, %zu trimmed, %zu resampled, %zu draw calls, "
        "%zu clears a frame\n",
        renderer.name(), st.quads, st.culled, st.hidden, st.trimmed, st.resampled, st.drawCalls,
        st.clears);
}

// The screen as it stands, in rounds on both sides.
void measure(Screen screen, Side& gl, Side& sdl) {
    // Pictures upload on a side's first frames.
    drawFrames(gl, 3);
    drawFrames(sdl, 3);
    printStats(*gl.renderer);
    printStats(*sdl.renderer);
    std::vector<double> glTimes, sdlTimes, ratios;
    for (int r = 0; r < kRounds; ++r) {
        double t[2];
        for (int side : {r % 2, 1 - r % 2}) {
            Side& s = side == 0 ? gl : sdl;
            // The first frames after a switch pay for the other side's (the driver's
            // context changes, the other side's pictures have filled the caches).
            drawFrames(s, kSettling);
            t[side] = drawFrames(s, kFrames);
        }
        glTimes.push_back(t[0]);
        sdlTimes.push_back(t[1]);
        ratios.push_back(t[0] / t[1]);
    }
    std::printf("%-22s GlRenderer %7.3f ms  SdlRenderer %7.3f ms  GlRenderer/SdlRenderer %.2f\n",
                kScreenNames[screen], median(glTimes) * 1e3, median(sdlTimes) * 1e3,
                median(ratios));
}

fe::Point centreOf(const fe::Node* node) {
    const fe::Size s = node->getContentSize();
    return node->convertToWorldSpace(fe::Point(s.width / 2, s.height / 2));
}

// The game launched with the director drawing through the GlRenderer's side, each screen
// reached as a player would and measured.
bool run(Side& gl, Side& sdl) {
    fe::DesignViewport viewport;
    viewport.setup(kWidth, kHeight);
    fe::Director& director = fe::Director::getInstance();
    director.reset();
    // The director steps the game on a letterbox of its own over nothing that paints; the
    // sides draw the frames that are timed.
    director.setRenderer(std::make_unique<fe::RecordingRenderer>());
    director.setFrameSize(kWidth, kHeight);
    director.setDesignResolutionSize(viewport.designSize().width, viewport.designSize().height);
    director.setAnimationInterval(1.0 / 60);
    for (Side* side : {&gl, &sdl})
        side->letterbox->setViewRect(director.getRenderer()->getViewRect());

    fe::seedRandom(1);
    fe::Clock::set(1'700'000'000);
    GameData::getInstance()->setLifeCount(5);
    AppDelegate game;
    game.applicationDidFinishLaunching();
    director.step(1.0);
    measure(kMap, gl, sdl);

    // A slow drag: a few points a frame, up and back, so every picture lands at a new
    // fraction of a pixel each frame and none stands still.
    LaunchLayer* launch = GameScene::singletonScene()->launchLayer();
    if (launch) {
        int frame = 0;
        beforeEachFrame = [launch, &frame] {
            launch->scrollLayer(fe::Point(0, (frame++ / 40) % 2 ? 2.3f : -2.3f));
        };
        measure(kScrolling, gl, sdl);
        beforeEachFrame = nullptr;
    }

    LaunchLayer* map = GameScene::singletonScene()->launchLayer();
    LevelRecord* record = GameScene::currentPlayer()->getLevelRecordInfo()->getLevelRecord(1);
    fe::RefPtr<LevelDetailPopupLayer> popup = LevelDetailPopupLayer::create();
    if (!map || !record || !popup) return false;
    popup->setPosition(kWidth / 2.f, kHeight / 2.f);
    popup->setLevelRecord(record);
    popup->setLaunchLayer(map);
    popup->showInLayer(map);
    director.step(2.0);
    fe::TouchDispatcher* touches = director.getTouchDispatcher();
    fe::Point play = centreOf(popup->playButton());
    touches->handleTouchBegan(1, play);
    touches->handleTouchEnded(1, play);
    director.step(4.0 / 30);  // halfway through the opening
    if (!popup->mask()->isVisible()) std::printf("warning: the popup's mask is not showing\n");
    measure(kReveal, gl, sdl);

    director.step(2.0);
    GamePlayLayer* level = GameScene::singletonScene()->gameLayer();
    if (!level || level->getParent() != GameScene::singletonScene())
        std::printf("warning: the play screen did not open\n");
    measure(kPlay, gl, sdl);

    popup = nullptr;
    director.reset();
    GameScene::purgeSingleton();
    director.setRenderer(std::make_unique<fe::RecordingRenderer>());
    fe::AutoreleasePool::current().drain();
    return true;
}

}  // namespace

int main() {
    // Mesa's software rasteriser runs a thread a core; on a shared machine a few give
    // steadier ratios. Both renderers run on the same number.
    setenv("LP_NUM_THREADS", "4", 0);
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / "fondelia-screen-bench";
    std::filesystem::create_directories(data);
    fe::DataDirectory::set(data.string());
    fe::FileUtils::getInstance()->setResourceRoot(FE_SOURCE_DIR "/Resources");
    fe::UserDefault::getInstance().setBackend(std::make_unique<fe::MemorySettingsBackend>());
    std::vector<std::string> noFlags;
    fe::EngineServices::start(noFlags);
    fe::UserDefault::getInstance().setBackend(std::make_unique<fe::MemorySettingsBackend>());
    fe::AudioEngine::getInstance().setBackend(std::make_unique<fe::SilentAudioBackend>());

    bool ran;
    {
        Side gl, sdl;
        ran = gl.open(fe::SdlDisplay::RendererChoice::Gl) &&
              sdl.open(fe::SdlDisplay::RendererChoice::Sdl) && run(gl, sdl);
        // The sides' pictures go before their displays close.
        fe::TextureCache::getInstance()->removeAllTextures();
        fe::AutoreleasePool::current().drain();
    }
    if (!ran) {
        std::printf("the game could not be launched\n");
        return 1;
    }
    fe::AudioEngine::getInstance().setBackend(nullptr);
    fe::TextureCache::getInstance()->removeAllTextures();
    std::filesystem::remove_all(data);
    return 0;
}
