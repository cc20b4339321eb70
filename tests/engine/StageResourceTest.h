/*
 * Starts each test with empty frame and texture caches and takes everything down in reverse order,
 * the scene before the caches and the scratch folder last.
 */
#pragma once
// A scratch resource folder plus a running scene whose frames record their draws.
#include "EngineTestSupport.h"
#include "ResourceTestSupport.h"
#include "SpriteFrameCache.h"
#include "TextureCache.h"

#include <memory>

namespace fe::test {

class StageResourceTest : public StageTest {
protected:
    void SetUp() override {
        _scratch = std::make_unique<ResourceScratch>();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
        StageTest::SetUp();
    }
    void TearDown() override {
        StageTest::TearDown();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
        _scratch.reset();
    }
    // Must run after SetUp, which creates the scratch folder.
    template <typename Content>
    std::string put(const std::string& relative, const Content& content) {
        return _scratch->put(relative, content);
    }
    // Runs one frame first, so node changes made since the last call show up in the result.
    const std::vector<DrawRecord>& frame(float dt = 1.0f / 60) {
        director().stepFrame(dt);
        return recording().draws();
    }

private:
    std::unique_ptr<ResourceScratch> _scratch;
};

}  // namespace fe::test
