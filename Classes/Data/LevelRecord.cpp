#include "LevelRecord.h"

#include "FileHelper.h"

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
    FileHelper::setIntValue(starKey(), _star);
    FileHelper::setIntValue(scoreKey(), _score);
    FileHelper::setIntValue(isChallengedKey(), _isChallenged ? 1 : 0);
}
