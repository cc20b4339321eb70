#include "LevelRecord.h"

#include "FileHelper.h"
#include "UserDefault.h"

LevelModel* LevelRecord::levelModel() const {
    return dynamic_cast<LevelModel*>(model());
}

std::string LevelRecord::starKey() const {
    return getKey() + "_star";
}

std::string LevelRecord::scoreKey() const {
    return getKey() + "_score";
}

std::string LevelRecord::isChallengedKey() const {
    return getKey() + "_ischallenged";
}

void LevelRecord::load() {
    _isChallenged = FileHelper::getIntValue(isChallengedKey(), 0) != 0;
    _star = FileHelper::getIntValue(starKey(), 0);
    _score = FileHelper::getIntValue(scoreKey(), 0);
}

void LevelRecord::save() {
    // One flush for the three, so a crash cannot keep a won level's stars and lose the
    // mark that it was won.
    auto& store = fe::UserDefault::getInstance();
    store.setIntegerForKey(starKey(), _star);
    store.setIntegerForKey(scoreKey(), _score);
    store.setIntegerForKey(isChallengedKey(), _isChallenged ? 1 : 0);
    store.flush();
}
