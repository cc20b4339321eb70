/*
 * Checks the player's saved state: the booster inventory kept as one text, the level records kept
 * under keys of their own, and the collections that hold them. Tests put text into the settings
 * store, build a collection or record from it, change it, and then read the store or a second
 * object to see what was really saved. Objects from the factories arrive with a reference owned by
 * the caller, which adopt takes over. The reload tests depend on that order: a new object sees
 * only what was stored before it was built or loaded.
 */
#include "ElementModelProvider.h"
#include "FileHelper.h"
#include "GameDataTestSupport.h"
#include "LevelRecordInfo.h"
#include "MapModel.h"
#include "Player.h"
#include "ResourceInfo.h"
#include "UserElementProvider.h"
#include "UserInfoProvider.h"

#include <climits>
#include <set>
#include <utility>

namespace {

using fe::test::adopt;

class PlayerRecordsTest : public fe::test::GameDataTest {
protected:
    // Each call builds a new collection from the stored text, so calling it again after a change
    // acts as a reload. The static_cast relies on the provider building a ResourceInfo for the
    // item kind.
    fe::RefPtr<ResourceInfo> inventory() {
        return adopt(static_cast<ResourceInfo*>(UserInfoProvider::createUserInfo(ElementTypeItem)));
    }
    // The fallback text tells a key that was never written from one that holds an empty inventory.
    std::string storedInventory() { return store().getStringForKey("stusrd", "<absent>"); }
    std::array<int, 3> counts(const ResourceInfo& info) {
        return {info.getResource(1)->count(), info.getResource(2)->count(),
                info.getResource(3)->count()};
    }
};

TEST_F(PlayerRecordsTest, FreshInstallHasUnwonLevelsAndTwoOfEachBoosterStored) {
    auto player = adopt(new Player());
    LevelRecordInfo* levels = player->getLevelRecordInfo();
    EXPECT_EQ(levels->elements().size(), 7u);
    for (const auto& element : levels->elements()) {
        auto* record = static_cast<LevelRecord*>(element.get());
        EXPECT_EQ(record->star(), 0);
        EXPECT_EQ(record->score(), 0);
        EXPECT_FALSE(record->isChallenged());
    }
    ResourceInfo* resources = player->getResourceInfo();
    EXPECT_EQ(counts(*resources), (std::array<int, 3>{2, 2, 2}));
    // Creating the player is enough to write the starting inventory; no booster has been added
    // yet.
    EXPECT_EQ(storedInventory(), "222");
}

TEST_F(PlayerRecordsTest, InventoryTextReadsOneDigitPerBooster) {
    struct Case {
        const char* stored;
        std::array<int, 3> counts;
    };
    // A comma selects the list form, where each field is a whole number; without one, each
    // character is one booster's count. So "286" reads as 2, 8 and 6, not as 286 of the first.
    // Missing places and characters that are not digits count as zero, and a number too large for
    // an int stops at INT_MAX.
    const Case cases[] = {
        {"507", {5, 0, 7}},
        {"286", {2, 8, 6}},
        {"5", {5, 0, 0}},
        {"a9-", {0, 9, 0}},
        {"12,0,3", {12, 0, 3}},
        {"4,x,", {4, 0, 0}},
        {"99999999999,1,2", {INT_MAX, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store().setStringForKey("stusrd", c.stored);
        EXPECT_EQ(counts(*inventory()), c.counts);
        EXPECT_EQ(storedInventory(), c.stored);  // reading writes nothing
    }
}

TEST_F(PlayerRecordsTest, AddingABoosterStoresTheInventoryAtOnce) {
    store().setStringForKey("stusrd", "507");
    auto info = inventory();
    info->addResource(2, 1);
    // One more of booster 2 turns 5, 0, 7 into 5, 1, 7, which still fits one digit each.
    EXPECT_EQ(storedInventory(), "517");
    // A clean store shows that addResource saved by itself, without a separate call to flush.
    EXPECT_FALSE(store().isDirty());
}

TEST_F(PlayerRecordsTest, CountsAboveNineSurviveASaveAndReload) {
    store().setStringForKey("stusrd", "507");
    inventory()->addResource(1, 7);
    // 5 + 7 = 12 needs two digits, so the whole inventory changes to the comma form. Written
    // without commas it would be "1207", and a reload would read 1, 2 and 0.
    EXPECT_EQ(storedInventory(), "12,0,7");
    auto reloaded = inventory();
    EXPECT_EQ(counts(*reloaded), (std::array<int, 3>{12, 0, 7}));
    // Back under ten, the short form returns for older readers.
    reloaded->addResource(1, -5);
    EXPECT_EQ(storedInventory(), "707");
}

TEST_F(PlayerRecordsTest, CountsNeverGoBelowZeroOrWrapAround) {
    store().setStringForKey("stusrd", "100");
    auto info = inventory();
    // 1 - 3 would be -2; the count stops at zero instead.
    info->addResource(1, -3);
    EXPECT_EQ(info->getResource(1)->count(), 0);
    info->addResource(3, INT_MAX);
    // The count is already INT_MAX, so a plain addition would overflow; it has to stay where it
    // is.
    info->addResource(3, 1);
    EXPECT_EQ(info->getResource(3)->count(), INT_MAX);
    // A fresh inventory reads the text back, which proves that the limits hold in storage and not
    // just in memory.
    EXPECT_EQ(counts(*inventory()), (std::array<int, 3>{0, 0, INT_MAX}));
}

TEST_F(PlayerRecordsTest, UnknownBoosterEidChangesNothing) {
    auto info = inventory();
    fe::test::LogLines log;
    info->addResource(11, 1);
    EXPECT_EQ(storedInventory(), "222");
    EXPECT_TRUE(log.has("no booster with eid 11"));
}

TEST_F(PlayerRecordsTest, LevelRecordsUseKeysOfKindAndLevel) {
    auto record = fe::test::createRecord<LevelRecord>(12, ElementTypeLevel);
    // The key joins the kind's number and the eid: 7 for levels here, 0 for items further down.
    // Changing the pattern would orphan the records players have already saved.
    EXPECT_EQ(record->getKey(), "ue7_12");
    EXPECT_EQ(record->starKey(), "ue7_12_star");
    EXPECT_EQ(record->scoreKey(), "ue7_12_score");
    EXPECT_EQ(record->isChallengedKey(), "ue7_12_ischallenged");
    record->setStar(3);
    record->setScore(1234);
    record->setIsChallenged(true);
    record->setDescription("not stored");
    record->save();
    EXPECT_FALSE(store().isDirty());
    EXPECT_EQ(store().getIntegerForKey("ue7_12_star"), 3);
    EXPECT_EQ(store().getIntegerForKey("ue7_12_score"), 1234);
    EXPECT_EQ(store().getIntegerForKey("ue7_12_ischallenged"), 1);

    // Any nonzero number should read as won, so a value that save() does not write for true is put
    // in its place.
    store().setIntegerForKey("ue7_12_ischallenged", 5);
    auto again = fe::test::createRecord<LevelRecord>(12, ElementTypeLevel);
    EXPECT_FALSE(again->isChallenged());  // nothing read before load()
    again->load();
    EXPECT_TRUE(again->isChallenged());
    EXPECT_EQ(again->score(), 1234);
    EXPECT_EQ(again->description(), "");
}

// Keeps what each flush made durable, one batch of keys a flush.
class FlushBatches : public fe::MemorySettingsBackend {
public:
    // Only a reference is kept, because the store takes ownership of the backend while the test
    // still has to read the batches. The vector must outlive every flush that has keys pending.
    explicit FlushBatches(std::vector<std::set<std::string>>& batches) : _batches(batches) {}
    void write(const std::string& key, const Entry& entry) override {
        MemorySettingsBackend::write(key, entry);
        // A set ignores repeats, so a key written twice before a flush still counts once.
        _pending.insert(key);
    }
    bool flush() override {
        // The exchange hands over the pending keys and leaves an empty set for the next batch. A
        // flush with nothing pending adds no batch, so idle flushes do not disturb the comparison.
        if (!_pending.empty()) _batches.push_back(std::exchange(_pending, {}));
        return true;
    }

private:
    std::vector<std::set<std::string>>& _batches;
    std::set<std::string> _pending;
};

TEST_F(PlayerRecordsTest, ARecordReachesStorageWhole) {
    // A crash between flushes must not leave a won level's stars without its won flag.
    std::vector<std::set<std::string>> batches;
    store().setBackend(std::make_unique<FlushBatches>(batches));
    auto record = fe::test::createRecord<LevelRecord>(4, ElementTypeLevel);
    record->setStar(2);
    record->setScore(700);
    record->setIsChallenged(true);
    record->save();
    EXPECT_FALSE(store().isDirty());
    // One set with all three keys means one flush. Saving each key by itself would give three sets
    // of one key and fail here.
    EXPECT_EQ(
        batches,
        (std::vector<std::set<std::string>>{{"ue7_4_star", "ue7_4_score", "ue7_4_ischallenged"}}));
}

TEST_F(PlayerRecordsTest, RecordsOfOtherKindsHoldTheirModel) {
    auto item = adopt(UserElementProvider::createUserElement(3, ElementTypeItem));
    EXPECT_EQ(item->getKey(), "ue0_3");
    EXPECT_NE(dynamic_cast<Resource*>(item.get()), nullptr);

    auto map = adopt(UserElementProvider::createUserElement(5, ElementTypeMap));
    EXPECT_EQ(typeid(*map), typeid(UserElement));
    auto* model = dynamic_cast<MapModel*>(map->model());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->width(), 2);
    EXPECT_EQ(model->referenceCount(), 1u);  // only the record keeps it
    EXPECT_EQ(map->referenceCount(), 1u);
}

TEST_F(PlayerRecordsTest, SecondModelOrTypeAssertsAndReplaces) {
    fe::test::LogLines log;
    auto record = adopt(UserElementProvider::createUserElement(1, ElementTypeItem));
    auto other = adopt(ElementModelProvider::createElementMode(2, ElementTypeItem));
    record->setModel(other);
    EXPECT_TRUE(log.has("Assert failed: UserElement already has model."));
    // The record takes its eid from the model, so replacing model 1 by model 2 changes the
    // record's eid as well.
    EXPECT_EQ(record->eid(), 2);

    auto info = adopt(UserInfoProvider::createUserInfo(static_cast<ElementType>(2)));
    info->setType(static_cast<ElementType>(6));
    EXPECT_TRUE(log.has("Assert failed: UserInfo already has type!"));
    EXPECT_EQ(info->type(), 6);
}

TEST_F(PlayerRecordsTest, PlayerKeepsOneCollectionPerKind) {
    auto player = adopt(new Player());
    // Equal pointers on repeated requests mean that the player keeps the collection; a fresh one
    // each time would lose changes made through an earlier pointer.
    EXPECT_EQ(player->getUserInfo(ElementTypeItem), player->getUserInfo(ElementTypeItem));
    EXPECT_EQ(player->getUserInfo(ElementTypeItem), player->getResourceInfo());
    UserInfo* plain = player->getUserInfo(static_cast<ElementType>(2));
    EXPECT_EQ(typeid(*plain), typeid(UserInfo));
    EXPECT_EQ(plain->type(), 2);
    EXPECT_TRUE(plain->elements().empty());
}

TEST_F(PlayerRecordsTest, ReplacingARecordLetsItsHolderKeepUsingIt) {
    auto player = adopt(new Player());
    LevelRecordInfo* levels = player->getLevelRecordInfo();
    // The counted reference keeps the old record alive after the collection lets go of it; a raw
    // pointer could dangle from the removal on.
    fe::RefPtr<LevelRecord> old = levels->getLevelRecord(2);
    ASSERT_TRUE(old);
    auto better = fe::test::createRecord<LevelRecord>(2, ElementTypeLevel);
    better->setScore(900);
    // The old record leaves before its successor enters, so the collection never holds two records
    // for level 2.
    levels->removeElement(old);
    levels->addElement(better);
    EXPECT_EQ(levels->getLevelRecord(2), better.get());
    // The one reference left is the test's own, so the collection has dropped its share.
    EXPECT_EQ(old->referenceCount(), 1u);
    EXPECT_EQ(old->eid(), 2);
    EXPECT_EQ(levels->getElement(999), nullptr);
}

}  // namespace
