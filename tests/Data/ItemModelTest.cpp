/*
 * Checks pack sizes and texts of item models, the plain models built for other kinds, and the
 * background picture lookup. The item tests fetch a model by eid through the fixture, which hands
 * back a counted reference, so a temporary model lives until the end of the expression that reads
 * it. The names expected here are raw keys, which holds once the string cache has been emptied.
 */
#include "ElementModelProvider.h"
#include "GameDataTestSupport.h"
#include "ImageHelper.h"
#include "ItemModel.h"
#include "LocalizedString.h"

namespace {

using fe::test::adopt;

class ItemModelTest : public fe::test::GameDataTest {
protected:
    fe::RefPtr<ItemModel> item(int eid) {
        return fe::test::createModel<ItemModel>(eid, ElementTypeItem);
    }
};

TEST_F(ItemModelTest, PacksHoldSixOfAKnownItemAndOneOfAnyOther) {
    // Eid 11 lies outside the run 1 to 3 yet shares its pack of six; 4 and 0 fall back to one.
    const std::pair<int, int> cases[] = {{1, 6}, {2, 6}, {3, 6}, {11, 6}, {4, 1}, {0, 1}};
    for (auto [eid, size] : cases) {
        SCOPED_TRACE(eid);
        EXPECT_EQ(item(eid)->countPerProduct(), size);
    }
}

TEST_F(ItemModelTest, AnOverriddenPackSizeHoldsForAnyItem) {
    for (int eid : {11, 4}) {
        auto model = item(eid);
        model->setCountPerProduct(2);
        EXPECT_EQ(model->countPerProduct(), 2);
    }
}

TEST_F(ItemModelTest, NamesAreLocalizedKeysAndUnknownItemsHaveAFixedText) {
    PurgeLocalizedStringCache();  // no language file here: a key reads as itself
    EXPECT_EQ(item(1)->name(), "model_cannon");
    EXPECT_EQ(item(3)->description(), "model_spell_des");
    EXPECT_EQ(item(11)->name(), "model_life");
    EXPECT_EQ(item(5)->name(), "unknow item");
    EXPECT_EQ(item(5)->description(), "unknow item");
}

TEST_F(ItemModelTest, UnnamedKindsBuildPlainModelsWithTheirIdentity) {
    for (int type : {2, 6, 42}) {
        SCOPED_TRACE(type);
        auto model =
            adopt(ElementModelProvider::createElementMode(9, static_cast<ElementType>(type)));
        // typeid compares the exact dynamic type, so a subclass would fail here where a
        // dynamic_cast would pass.
        EXPECT_EQ(typeid(*model), typeid(ElementModel));
        EXPECT_EQ(model->eid(), 9);
        EXPECT_EQ(model->type(), type);
    }
}

TEST_F(ItemModelTest, EveryBackgroundKindSharesOnePicture) {
    for (int kind : {0, 1, 7})
        EXPECT_EQ(ImageHelper::gameBackgroundImageName(kind), "game/background/bg-1.pvr");
}

}  // namespace
