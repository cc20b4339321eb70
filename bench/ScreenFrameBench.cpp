// The game's own screens, headless at 640 × 1136, drawn through the GlRenderer and the
// SdlRenderer: the level map, a level popup's masked reveal (the stencil opening over the
// play screen's background as Play is pressed) and the play screen. Each frame is the
// screen drawn afresh and finished; prints each screen's median frame time on both
// renderers and their ratio. Passes alternate between the renderers, so a busy machine
// slows both alike.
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
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 640, kHeight = 1136;
constexpr int kFrames = 40;
constexpr int kPasses = 8;
enum Screen { kMap, kReveal, kPlay, kScreens };
const char* const kScreenNames[kScreens] = {"level map", "popup's masked reveal", "play screen"};

using bench::median;
using bench::seconds;

// The running scene drawn afresh `kFrames` times, each finished, through the letterbox
// as the window draws it; the time of one.
double drawFrames(fe::ScreenRenderer& renderer) {
    fe::Director& director = fe::Director::getInstance();
    fe::Scene* scene = director.getRunningScene();
    fe::Renderer& letterbox = *director.getRenderer();
    double start = seconds();
    for (int f = 0; f < kFrames; ++f) {
        letterbox.beginFrame();
        scene->visit(letterbox, fe::AffineTransform::identity(), true);
        letterbox.endFrame();
    }
    double t = (seconds() - start) / kFrames;
    const auto& st = renderer.stats();
    std::printf("  %s: %zu quads, %zu culled, %zu draw calls, %zu clears a frame\n",
                renderer.name(), st.quads, st.culled, st.drawCalls, st.clears);
    return t;
}

fe::Point centreOf(const fe::Node* node) {
    const fe::Size s = node->getContentSize();
    return node->convertToWorldSpace(fe::Point(s.width / 2, s.height / 2));
}

// One pass: the game launched on a fresh display with the chosen renderer, each screen
// reached as a player would and timed.
bool pass(fe::SdlDisplay::RendererChoice choice, double times[kScreens]) {
    fe::SdlDisplay display;
    fe::SdlDisplay::Options options;
    options.headless = true;
    options.width = kWidth;
    options.height = kHeight;
    options.renderer = choice;
    if (!display.open(options)) return false;
    std::unique_ptr<fe::ScreenRenderer> owned = display.createScreenRenderer();
    fe::ScreenRenderer* renderer = owned.get();
    fe::DesignViewport viewport;
    viewport.setup(kWidth, kHeight);
    renderer->setDesignToPixels(viewport.designToPixels());
    renderer->setFinishEachFrame(true);
    fe::Director& director = fe::Director::getInstance();
    director.reset();
    auto letterbox = std::make_unique<fe::LetterboxRenderer>(std::move(owned));
    letterbox->setDesignSize(viewport.designSize());
    director.setRenderer(std::move(letterbox));
    director.setFrameSize(kWidth, kHeight);
    director.setDesignResolutionSize(viewport.designSize().width, viewport.designSize().height);
    director.setAnimationInterval(1.0 / 60);

    fe::seedRandom(1);
    fe::Clock::set(1'700'000'000);
    GameData::getInstance()->setLifeCount(5);
    AppDelegate game;
    game.applicationDidFinishLaunching();
    director.step(1.0);
    times[kMap] = drawFrames(*renderer);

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
    times[kReveal] = drawFrames(*renderer);

    director.step(2.0);
    GamePlayLayer* level = GameScene::singletonScene()->gameLayer();
    if (!level || level->getParent() != GameScene::singletonScene())
        std::printf("warning: the play screen did not open\n");
    times[kPlay] = drawFrames(*renderer);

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

    std::vector<double> times[2][kScreens];
    for (int p = 0; p < kPasses; ++p) {
        for (int side : {p % 2, 1 - p % 2}) {
            double t[kScreens];
            auto choice = side == 0 ? fe::SdlDisplay::RendererChoice::Gl
                                    : fe::SdlDisplay::RendererChoice::Sdl;
            if (!pass(choice, t)) {
                std::printf("the game could not be launched\n");
                return 1;
            }
            for (int s = 0; s < kScreens; ++s) times[side][s].push_back(t[s]);
        }
    }
    for (int s = 0; s < kScreens; ++s) {
        double gl = median(times[0][s]), sdl = median(times[1][s]);
        std::printf(
            "%-22s GlRenderer %7.3f ms  SdlRenderer %7.3f ms  GlRenderer/SdlRenderer %.2f\n",
            kScreenNames[s], gl * 1e3, sdl * 1e3, gl / sdl);
    }
    fe::AudioEngine::getInstance().setBackend(nullptr);
    fe::TextureCache::getInstance()->removeAllTextures();
    std::filesystem::remove_all(data);
    return 0;
}
