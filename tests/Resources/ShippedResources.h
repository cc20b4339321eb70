#pragma once
// Tests over the files that ship with the game: the resource root and search paths are
// the game's own ("res/g" then "res" under Resources), and the caches start empty.
#include "AutoreleasePool.h"
#include "FileUtils.h"
#include "SpriteFrameCache.h"
#include "TextureCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fe::test {

class ShippedResources : public ::testing::Test {
protected:
    void SetUp() override {
        auto* files = FileUtils::getInstance();
        _savedRoot = files->getResourceRoot();
        _savedPaths = files->getSearchPaths();
        files->setResourceRoot(std::string(FE_SOURCE_DIR) + "/Resources");
        files->setSearchPaths({"res/g", "res"});
        dropCaches();
    }
    void TearDown() override {
        dropCaches();
        auto* files = FileUtils::getInstance();
        files->setResourceRoot(_savedRoot);
        files->setSearchPaths(_savedPaths);
    }
    static void dropCaches() {
        AutoreleasePool::current().drain();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
    }
    static std::filesystem::path res() {
        return std::filesystem::path(FE_SOURCE_DIR) / "Resources" / "res";
    }
    static bool fileResolves(const std::string& name) {
        return !FileUtils::getInstance()->fullPathForFilename(name).empty();
    }
    // Joins a list of failures into one message, one per line.
    static std::string lines(const std::vector<std::string>& v) {
        std::string s;
        for (const auto& l : v) s += "\n  " + l;
        return s;
    }

private:
    std::string _savedRoot;
    std::vector<std::string> _savedPaths;
};

}  // namespace fe::test
