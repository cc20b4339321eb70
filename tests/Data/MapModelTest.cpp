/*
 * Checks how map files become models: the swap of axes, the gem list, reloading under another eid,
 * and the text dump. Models come through map() as counted references, and log capture tells how
 * often a file was asked for. The last tests leave the map model aside and look at single gems and
 * at the decoration list.
 */
#include "ElementModelProvider.h"
#include "GameDataTestSupport.h"
#include "MapModel.h"

namespace {

using fe::test::adopt;

class MapModelTest : public fe::test::GameDataTest {
protected:
    fe::RefPtr<MapModel> map(int eid) {
        return fe::test::createModel<MapModel>(eid, ElementTypeMap);
    }
};

TEST_F(MapModelTest, FileAxesAreTransposedIntoColumnsAndRows) {
    auto model = map(1);
    EXPECT_EQ(model->width(), 6);   // the file's "Height"
    EXPECT_EQ(model->height(), 7);  // the file's "Width"
    EXPECT_EQ(model->floor(), 2);
    ASSERT_EQ(model->gems().size(), 2u);
    const Gem* gem = model->gems().at(0);
    EXPECT_EQ(gem->x(), 5);  // the file's "y"
    EXPECT_EQ(gem->y(), 2);  // the file's "x"
    EXPECT_EQ(gem->floor(), 0);
    EXPECT_EQ(gem->type(), 3);
    EXPECT_EQ(model->gems().at(1)->floor(), 1);
}

TEST_F(MapModelTest, SettingTheSameEidReadsNothingAndAnotherReloads) {
    auto model = map(1);
    // Capture starts after the first load, so the counts below cover the setEid calls alone.
    fe::test::LogLines log;
    model->setEid(1, ElementTypeMap);
    EXPECT_EQ(log.count("getMapConfigDictionary"), 0u);
    EXPECT_EQ(log.count("Assert failed"), 0u);

    model->setEid(2, ElementTypeMap);
    // The failed assertion is only logged here; the call goes on and the new map replaces the old
    // one, gems included.
    EXPECT_EQ(log.count("Assert failed: Model alread has eid"), 1u);
    EXPECT_EQ(log.count("GameDataHelper::getMapConfigDictionary 2"), 1u);
    EXPECT_EQ(model->eid(), 2);
    EXPECT_EQ(model->width(), 3);
    EXPECT_TRUE(model->gems().empty());
}

TEST_F(MapModelTest, EveryRequestReadsTheMapFileAgain) {
    fe::test::LogLines log;
    auto* helper = GameDataHelper::defaultHelper();
    EXPECT_EQ(IntValueForKey(helper->getMapConfigDictionary(1), "Height"), 6);
    fe::FileUtils::getInstance()->setResourceRoot("/nonexistent");
    // Unlike the level list, a map is not kept by the helper: with the data moved away the same
    // request yields an empty map, not the earlier content.
    EXPECT_TRUE(helper->getMapConfigDictionary(1).empty());
    EXPECT_EQ(log.count("GameDataHelper::getMapConfigDictionary 1"), 2u);
}

TEST_F(MapModelTest, DumpWritesSizeThenOneLinePerGem) {
    auto model = map(1);
    fe::test::LogLines log;
    model->dumpMapInfo();
    // Two gems and the size line make exactly three, so the dump may log nothing else.
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[0], "Level: {w:6, h:7}");
    EXPECT_EQ(log.lines[1], "  Gem: {floor: 0, x: 5, y: 2, type: 3}");
    EXPECT_EQ(log.lines[2], "  Gem: {floor: 1, x: 1, y: 0, type: 1}");
}

TEST_F(MapModelTest, GemsBuiltByHandHaveNoTypeUntilOneIsSet) {
    auto gem = adopt(new Gem(2, 3, 4));
    EXPECT_EQ(gem->floor(), 2);
    EXPECT_EQ(gem->x(), 3);
    EXPECT_EQ(gem->y(), 4);
    EXPECT_EQ(gem->type(), GemTypeNone);
    gem->setType(static_cast<GemType>(5));
    EXPECT_EQ(gem->type(), 5);
}

TEST_F(MapModelTest, DecorationListMissingKeysReadAsZeroOrEmpty) {
    // This local keeps the entries alive for the references taken into it below.
    const fe::ValueVector garnishes = GameDataHelper::defaultHelper()->getGarnishesDictionary();
    ASSERT_EQ(garnishes.size(), 2u);
    const fe::ValueMap& full = garnishes[0].asValueMap();
    EXPECT_EQ(StringValueForKey(full, "img"), "cloud.png");
    EXPECT_FLOAT_EQ(floatValueForKey(full, "x"), -40.5f);
    EXPECT_EQ(IntValueForKey(full, "z"), 3);
    const fe::ValueMap& bare = garnishes[1].asValueMap();
    // The second entry has none of these keys; reading them gives the type's empty value and needs
    // no check beforehand.
    EXPECT_EQ(StringValueForKey(bare, "img"), "");
    EXPECT_FLOAT_EQ(floatValueForKey(bare, "x"), 0.0f);
    EXPECT_EQ(IntValueForKey(bare, "z"), 0);
}

}  // namespace
