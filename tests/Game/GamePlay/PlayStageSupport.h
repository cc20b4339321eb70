#pragma once
// Shared by the scale and score-panel tests: the board's headless stage with the game's
// sprite frames loaded, a settings store in memory, silent audio that remembers what
// played, and an owner that records what it was told.
#include "AudioEngine.h"
#include "BoardStage.h"
#include "RecordingOwner.h"
#include "SilentAudioBackend.h"
#include "UserDefault.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace playtest {

using gemtest::Cleared;
using RecordingGameLayer = gemtest::RecordingOwner;

class PlayStage : public gemtest::BoardStage {
protected:
    void SetUp() override {
        BoardStage::SetUp();
        fe::UserDefault::getInstance().setBackend(std::make_unique<fe::MemorySettingsBackend>());
        fe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("game/game.plist");
        auto backend = std::make_unique<fe::SilentAudioBackend>();
        audio = backend.get();
        fe::AudioEngine::getInstance().setBackend(std::move(backend));
    }
    void TearDown() override {
        fe::AudioEngine::getInstance().setBackend(nullptr);
        BoardStage::TearDown();
    }

    static void step(double seconds) { fe::Director::getInstance().step(seconds); }

    // How many children of parent show the sprite frame of that name.
    static int showing(const fe::Node* parent, const std::string& frameName) {
        fe::SpriteFrame* frame =
            fe::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
        int n = 0;
        for (fe::Node* child : parent->getChildren())
            if (auto* sprite = dynamic_cast<fe::Sprite*>(child))
                n += frame && sprite->isFrameDisplayed(frame);
        return n;
    }

    // The effects played since the last call, by path.
    std::vector<std::string> effectsPlayed() {
        std::vector<std::string> paths;
        for (const auto& e : audio->events())
            if (e.op == "playEffect") paths.push_back(e.path);
        audio->clearEvents();
        return paths;
    }

    fe::SilentAudioBackend* audio = nullptr;
    RecordingGameLayer owner;
};

}  // namespace playtest
