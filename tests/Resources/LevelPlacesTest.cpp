// The 22 level places of one map page (tools/artgen/level_places.json) that the rack
// picture is drawn through and the level list copies: each box stands on the page, within
// the map's width, clear of the others, and the level list agrees with them.
#include "Image.h"
#include "PlistReader.h"
#include "ShippedResources.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace {

using fe::test::ShippedResources;

struct Place {
    int level, boxType;
    float x, y;          // box centre: x from the map's centre line, y from the page bottom
    float w = 0, h = 0;  // the closed box picture's size
};

class LevelPlaces : public ShippedResources {
protected:
    std::vector<Place> places() {
        std::ifstream in(std::string(FE_SOURCE_DIR) + "/tools/artgen/level_places.json");
        auto json = nlohmann::json::parse(in);
        EXPECT_EQ(json.at("pageHeight").get<int>(), 2210);
        std::vector<Place> out;
        for (const auto& p : json.at("places")) {
            Place place{p.at("level").get<int>(), p.at("boxtype").get<int>(),
                        p.at("x").get<float>(), p.at("y").get<float>()};
            fe::Image box;
            const auto file = "launch/launch-level-box-l" + std::to_string(place.boxType) + ".png";
            if (box.initWithImageFile(file)) {
                place.w = float(box.getWidth());
                place.h = float(box.getHeight());
            }
            out.push_back(place);
        }
        return out;
    }
};

TEST_F(LevelPlaces, HoldLevelsOneToTwentyTwoWithBoxesThatStandApartOnThePage) {
    const auto all = places();
    ASSERT_EQ(all.size(), 22u);
    for (size_t i = 0; i < all.size(); ++i) {
        const Place& p = all[i];
        EXPECT_EQ(p.level, int(i) + 1);
        ASSERT_GE(p.boxType, 1) << p.level;
        ASSERT_LE(p.boxType, 7) << p.level;
        ASSERT_GT(p.w, 0) << "no box picture for type " << p.boxType;
        // The rack picture is 1000 wide around the centre line.
        EXPECT_LE(std::abs(p.x) + p.w / 2, 500) << p.level;
        EXPECT_GE(p.y - p.h / 2, 0) << p.level;
        EXPECT_LE(p.y + p.h / 2, 2210) << p.level;
        for (size_t j = 0; j < i; ++j) {
            const Place& q = all[j];
            const bool apart =
                std::abs(p.x - q.x) >= (p.w + q.w) / 2 || std::abs(p.y - q.y) >= (p.h + q.h) / 2;
            EXPECT_TRUE(apart) << "boxes of levels " << q.level << " and " << p.level << " overlap";
        }
    }
}

// Decorations are drawn behind the level buttons; one overlapping a box would be half
// hidden. The places repeat every page, so each decoration is checked against the boxes
// of its own page and of the pages next to it.
TEST_F(LevelPlaces, LeaveRoomForEveryDecoration) {
    const auto all = places();
    fe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("launch/launch.plist");
    auto decorations = fe::PlistReader::readArray("garnish.plist");
    ASSERT_FALSE(decorations.empty());
    for (const auto& d : decorations) {
        const auto& e = d.asValueMap();
        auto* frame =
            fe::SpriteFrameCache::getInstance()->getSpriteFrameByName(e.at("img").asString());
        ASSERT_NE(frame, nullptr) << e.at("img").asString();
        const float w = frame->getOriginalSize().width, h = frame->getOriginalSize().height;
        const float x = e.at("x").asFloat(), y = e.at("y").asFloat();
        // A kite turns about its lower right corner, which is therefore its position.
        const bool kite = e.at("type").asInt() == 2;
        const float cx = kite ? x - w / 2 : x, cy = kite ? y + h / 2 : y;
        const int page = int(y / 2210);
        for (const Place& p : all) {
            for (int dp = -1; dp <= 1; ++dp) {
                const float py = p.y + float((page + dp) * 2210);
                const bool apart =
                    std::abs(cx - p.x) >= (w + p.w) / 2 || std::abs(cy - py) >= (h + p.h) / 2;
                EXPECT_TRUE(apart)
                    << e.at("img").asString() << " at (" << x << ", " << y
                    << ") covers the box of place " << p.level << " on page " << page + dp;
            }
        }
    }
}

TEST_F(LevelPlaces, AreTheOnesTheLevelListGivesLevelsOneToTwentyTwo) {
    if (!fileResolves("level_list.plist"))
        GTEST_SKIP() << "no level_list.plist yet: the level-design tool writes it";
    auto list = fe::PlistReader::readDictionary("level_list.plist");
    for (const auto& p : places()) {
        auto it = list.find(std::to_string(p.level));
        ASSERT_NE(it, list.end()) << "level " << p.level << " is not in the level list";
        const auto& level = it->second.asValueMap();
        EXPECT_FLOAT_EQ(level.at("x").asFloat(), p.x) << p.level;
        EXPECT_FLOAT_EQ(level.at("y").asFloat(), p.y) << p.level;
        EXPECT_EQ(level.at("boxtype").asInt(), p.boxType) << p.level;
    }
}

}  // namespace
