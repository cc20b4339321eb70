#pragma once
// Shared by the scale tests: a scale of seven places on the play stage, and picks of
// coloured gems that start wherever the board would have them.
#include "GemActions.h"
#include "GemTestSupport.h"
#include "GemsPoolLayer.h"
#include "PlayStageSupport.h"

#include <string>
#include <vector>

namespace playtest {

class PoolStage : public PlayStage {
protected:
    void SetUp() override {
        PlayStage::SetUp();
        pool = GemsPoolLayer::create();
        ASSERT_NE(pool, nullptr);
        pool->setCapacity(7);
        pool->setGameLayer(&owner);
        scene->addChild(pool);
    }
    void TearDown() override {
        picked.clear();
        PlayStage::TearDown();
    }

    // A gem of the colour, standing at `from` in the scale's coordinates, handed over.
    GemNode* pick(int colour, fe::Point from = fe::Point(320, 700)) {
        fe::RefPtr<GemNode> gem = gemtest::makeNode({0, 0, 0});
        gem->setGemColor(colour);
        gem->setPosition(from);
        picked.push_back(gem);
        pool->addGemNode(gem.get());
        return gem.get();
    }
    void pickAll(const std::vector<int>& colours) {
        for (int c : colours) pick(c);
    }
    // Long enough for any pick to land, settle, vanish and every shift to end.
    void settle() { step(3); }

    static std::vector<int> colours(const fe::RefVector<GemNode>& gems) {
        std::vector<int> out;
        for (GemNode* g : gems) out.push_back(g->getGemColor());
        return out;
    }
    static fe::Point place(int i) { return GemsPoolLayer::GetGemPositionInPool(i); }

    GemsPoolLayer* pool = nullptr;
    std::vector<fe::RefPtr<GemNode>> picked;
};

}  // namespace playtest
