// Broken or missing data files read as zero or empty values, never as a crash.
#include "ElementModelProvider.h"
#include "GameDataTestSupport.h"
#include "LevelModel.h"
#include "LevelRecordInfo.h"
#include "MapModel.h"
#include "UserInfoProvider.h"

#include <climits>

namespace {

using fe::test::adopt;

class DataFileFailureTest : public fe::test::GameDataTest {};

TEST_F(DataFileFailureTest, BrokenMapFilesGiveEmptyOrZeroValues) {
    struct Case {
        const char* what;
        int map;
        int width, height, floor;
        size_t gems;
    };
    // Each field fails by itself: map 4 still reads its width of 4 although its height, floor and
    // gems come out as zero.
    const Case cases[] = {
        {"no Gems key", 2, 3, 4, 1, 0},
        {"empty Gems", 3, 3, 4, 1, 0},
        {"array for Height, number for Gems, no Floor", 4, 0, 4, 0, 0},
        {"a gem that is not a dictionary is skipped", 5, 2, 2, 1, 1},
        {"missing map file", 9, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fe::test::LogLines log;
        auto map = fe::test::createModel<MapModel>(c.map, ElementTypeMap);
        EXPECT_EQ(map->width(), c.width);
        EXPECT_EQ(map->height(), c.height);
        EXPECT_EQ(map->floor(), c.floor);
        EXPECT_EQ(map->gems().size(), c.gems);
    }
}

TEST_F(DataFileFailureTest, BrokenLevelEntriesGiveZeroValues) {
    useFixtures("broken");
    struct Case {
        const char* what;
        int level;
        int mapId, items, third;
        float x;
    };
    const Case cases[] = {
        {"number for items, array for map, dict for a score, text for x", 1, 0, 0, 0, 0.0f},
        {"empty level dictionary", 2, 0, 0, 0, 0.0f},
        {"a level that is not a dictionary", 3, 0, 0, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fe::test::LogLines log;
        auto level = fe::test::createModel<LevelModel>(c.level, ElementTypeLevel);
        EXPECT_EQ(level->mapId(), c.mapId);
        EXPECT_EQ(level->availableItemsCount(), c.items);
        // The index counts from zero, so this is the third target score.
        EXPECT_EQ(level->targetScore(2), c.third);
        EXPECT_FLOAT_EQ(level->position().x, c.x);
        // An entry that is present but malformed reads as zeros without an assertion; only a level
        // absent from the list asserts, as the next test shows.
        EXPECT_EQ(log.count("Assert failed"), 0u);
    }
}

TEST_F(DataFileFailureTest, LevelMissingFromTheListAssertsAndStaysUnloaded) {
    // The list in "data" has seven entries but none for level 7, while "missing" has no list at
    // all. Both must end in the same state.
    for (const char* folder : {"data", "missing"}) {
        SCOPED_TRACE(folder);
        useFixtures(folder);
        fe::test::LogLines log;
        auto level = fe::test::createModel<LevelModel>(7, ElementTypeLevel);
        EXPECT_EQ(
            log.count("Assert failed: Level Model error, cannot find level config in level list"),
            1u);
        EXPECT_EQ(level->eid(), 7);
        // A level that was never loaded keeps its starting values, which differ from the zeros of
        // a broken entry: -1 for the ids and INT_MAX as a target that no lower score can reach.
        EXPECT_EQ(level->mapId(), -1);
        EXPECT_EQ(level->difficultyId(), -1);
        EXPECT_EQ(level->targetScore(0), INT_MAX);
        EXPECT_EQ(level->availableItemsCount(), 0);
    }
}

TEST_F(DataFileFailureTest, MissingLevelListGivesNoRecordsAndIsTriedAgain) {
    useFixtures("missing");
    auto records = adopt(UserInfoProvider::createUserInfo(ElementTypeLevel));
    EXPECT_TRUE(records->elements().empty());
    // Only the folder changes here. The empty result of the failed read must not be kept, or the
    // list would still have no entries.
    useFixtures("data");
    EXPECT_EQ(GameDataHelper::defaultHelper()->getLevelListDictionary().size(), 7u);
}

TEST_F(DataFileFailureTest, ReadersGiveZeroForMissingKeysAndWrongKinds) {
    // The numbers are held as text, so the readers have to convert them as well as look them up.
    fe::ValueMap dict{{"n", fe::Value("12.7")},
                      {"list", fe::Value(fe::ValueVector{fe::Value("1")})},
                      {"flag", fe::Value("1")},
                      {"big", fe::Value("99999999999")},
                      {"low", fe::Value("-99999999999")}};
    // The fraction is cut off, not rounded: "12.7" gives 12 as an int and 12.7 as a float.
    EXPECT_EQ(IntValueForKey(dict, "n"), 12);
    // 99999999999 lies far above the largest int, 2147483647, and stops there instead of wrapping
    // round; the negative value stops at INT_MIN in the same way.
    EXPECT_EQ(IntValueForKey(dict, "big"), INT_MAX);
    EXPECT_EQ(IntValueForKey(dict, "low"), INT_MIN);
    EXPECT_FLOAT_EQ(floatValueForKey(dict, "n"), 12.7f);
    // The key exists but holds an array, which gives the same zero as an absent key, so a caller
    // cannot tell the two apart by the result.
    EXPECT_EQ(IntValueForKey(dict, "list"), 0);
    EXPECT_EQ(IntValueForKey(dict, "absent"), 0);
    EXPECT_TRUE(ArrayValueForKey(dict, "n").empty());
    EXPECT_EQ(ArrayValueForKey(dict, "list").size(), 1u);
    EXPECT_TRUE(DictionaryValueForKey(dict, "list").empty());
    EXPECT_TRUE(BoolValueForKey(dict, "flag"));
    EXPECT_FALSE(BoolValueForKey(dict, "absent"));
    EXPECT_EQ(StringValueForKey(dict, "list"), "");
    EXPECT_TRUE(ObjectValueForKey(dict, "absent").isNull());
}

}  // namespace
