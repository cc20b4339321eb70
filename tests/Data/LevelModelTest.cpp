/*
 * Checks how a level model derives its target scores and map place from the level list, and how
 * the model and the data helper behave when asked a second time. The model tests go through
 * level(), which returns a counted reference; the factory test takes the raw pointer instead,
 * because the reference count is its subject.
 */
#include "ElementModelProvider.h"
#include "GameDataTestSupport.h"
#include "LevelModel.h"

#include <climits>

namespace {

using fe::test::adopt;

class LevelModelTest : public fe::test::GameDataTest {
protected:
    fe::RefPtr<LevelModel> level(int eid) {
        return fe::test::createModel<LevelModel>(eid, ElementTypeLevel);
    }
};

TEST_F(LevelModelTest, TargetScoresAreATenthTwoThirdsAndAllOfTheThird) {
    struct Case {
        int level;
        int first, second, third;
    };
    // The third target sets the other two, rounded down: 29 gives 29 / 10 = 2 and 29 * 2 / 3 = 19.
    // Twice INT_MAX does not fit an int, so 1431655764 also shows that the two-thirds step does
    // not wrap.
    const Case cases[] = {
        {1, 100, 666, 1000},
        {2, 0, 3, 5},
        {3, 2, 19, 29},
        {23, 1, 8, 12},  // "12.7" reads as 12
        {22, 214748364, 1431655764, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        auto model = level(c.level);
        EXPECT_EQ(model->targetScore(0), c.first);
        EXPECT_EQ(model->targetScore(1), c.second);
        EXPECT_EQ(model->targetScore(2), c.third);
        // An index outside 0 to 2 answers INT_MAX, a target that no int score can exceed.
        EXPECT_EQ(model->targetScore(3), INT_MAX);
        EXPECT_EQ(model->targetScore(-1), INT_MAX);
    }
}

TEST_F(LevelModelTest, LevelsPastTwentyTwoRepeatThePlacesOfTheFirstPageHigherUp) {
    struct Case {
        int level;
        float x, y;
        int boxType;
    };
    // Past 22 the rows fit place level % 22 + 1 and page level / 22, each page adding 2210 to y:
    // 44 gives place 1 on page 2, and 66 gives place 1 on page 3.
    const Case cases[] = {
        {1, 100.0f, 200.0f, 1},
        {22, 500.0f, 2100.0f, 4},
        {23, 150.5f, 300.25f + 2210.0f, 2},  // level 2's place, one page up
        {44, 100.0f, 200.0f + 4420.0f, 1},   // level 1's place, two pages up
        {66, 100.0f, 200.0f + 6630.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        auto model = level(c.level);
        EXPECT_FLOAT_EQ(model->position().x, c.x);
        EXPECT_FLOAT_EQ(model->position().y, c.y);
        EXPECT_EQ(model->boxType(), c.boxType);
    }
}

TEST_F(LevelModelTest, ReadsMapColoursBackgroundAndOfferedItemsInOrder) {
    auto model = level(1);
    EXPECT_EQ(model->eid(), 1);
    EXPECT_EQ(model->type(), ElementTypeLevel);
    EXPECT_EQ(model->mapId(), 1);
    EXPECT_EQ(model->difficultyId(), 4);
    EXPECT_EQ(model->backgroundType(), 3);
    ASSERT_EQ(model->availableItemsCount(), 3);
    EXPECT_EQ(model->availableItemId(0), 1);
    EXPECT_EQ(model->availableItemId(2), 3);
    EXPECT_EQ(model->availableItemId(3), -1);
    EXPECT_EQ(level(3)->availableItemsCount(), 0);
}

TEST_F(LevelModelTest, ASecondEidAssertsAndReloadsWithoutDoublingTheOffer) {
    auto model = level(1);
    fe::test::LogLines log;
    model->setEid(2, ElementTypeLevel);
    EXPECT_TRUE(log.has("Assert failed: Model alread has eid"));
    EXPECT_EQ(model->eid(), 2);
    // Level 1 offered three items, so a count of 1 rather than 4 shows that the reload replaces
    // the list.
    ASSERT_EQ(model->availableItemsCount(), 1);
    EXPECT_EQ(model->availableItemId(0), 2);
    EXPECT_EQ(model->targetScore(2), 5);
}

TEST_F(LevelModelTest, FactoryHandsTheCallerItsOnlyReference) {
    ElementModel* model = ElementModelProvider::createElementMode(2, ElementTypeLevel);
    // This one reference belongs to the caller and no pool will drop it, so the release below is
    // what frees the model.
    EXPECT_EQ(model->referenceCount(), 1u);
    EXPECT_FALSE(fe::AutoreleasePool::current().contains(model));
    model->release();
}

TEST_F(LevelModelTest, LevelListIsReadOnceAndKept) {
    fe::test::LogLines log;
    auto* helper = GameDataHelper::defaultHelper();
    const fe::ValueMap* first = &helper->getLevelListDictionary();
    // Moving the data away proves the second request does not read again.
    fe::FileUtils::getInstance()->setResourceRoot("/nonexistent");
    EXPECT_EQ(&helper->getLevelListDictionary(), first);
    // A request is logged even when the kept map answers it, so two lines do not mean two reads.
    EXPECT_EQ(log.count("GameDataHelper::getLevelListDictionary"), 2u);
}

}  // namespace
