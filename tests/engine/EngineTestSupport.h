/*
 * Gives a test a running scene in a 640 by 1136 window with a design size to match, and short ways
 * to the director, its touch dispatcher and its renderer.
 */
#pragma once
// Shared by the scene-graph tests: a fresh director for every test and a running scene.
#include "AutoreleasePool.h"
#include "Director.h"
#include "RecordingRenderer.h"
#include "ResourceTestSupport.h"
#include "Scene.h"
#include "Scheduler.h"
#include "TouchDispatcher.h"

#include <gtest/gtest.h>

namespace fe::test {

class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director& d = Director::getInstance();
        d.reset();
        d.setFrameSize(640, 1136);
        d.setDesignResolutionSize(640, 1136);
        scene = Scene::create();
        d.runWithScene(scene);
    }
    void TearDown() override {
        Director::getInstance().reset();
        AutoreleasePool::current().drain();
    }
    Director& director() { return Director::getInstance(); }
    TouchDispatcher& touches() { return *director().getTouchDispatcher(); }
    RecordingRenderer& recording() {
        // The cast is unchecked and holds only while the director's renderer is a
        // RecordingRenderer.
        return *static_cast<RecordingRenderer*>(director().getRenderer());
    }

    // Holds no reference, so it must not be followed once the director has dropped the scene.
    Scene* scene = nullptr;
};

}  // namespace fe::test
