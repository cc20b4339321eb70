#pragma once
// The store and the texts as the game reads them, for the loop journeys' data folders
// (used inside journey::withStore).
#include "../JourneySupport.h"
#include "DeviceLanguage.h"
#include "LevelRecord.h"
#include "LocalizedString.h"
#include "ScopedTempDir.h"
#include "UserElementProvider.h"

#include <string>

namespace loop {

struct StoredLevel {
    bool won = false;
    int score = 0;
    int star = 0;
};

inline StoredLevel storedLevel(int level) {
    StoredLevel stored;
    UserElement* element = UserElementProvider::createUserElement(level, ElementTypeLevel);
    if (auto* record = dynamic_cast<LevelRecord*>(element)) {
        record->load();
        stored = {record->isChallenged(), record->score(), record->star()};
    }
    if (element) element->release();
    return stored;
}

// A level the player has won, as the play screen saves it.
inline void storeWin(int level, int score, int star) {
    UserElement* element = UserElementProvider::createUserElement(level, ElementTypeLevel);
    if (auto* record = dynamic_cast<LevelRecord*>(element)) {
        record->setIsChallenged(true);
        record->setScore(score);
        record->setStar(star);
        record->save();
    }
    if (element) element->release();
}

// The English text of a key, as the program shows it with --language en.
inline std::string englishText(const char* key) {
    std::string text;
    ScopedTempDir dir;
    journey::withStore(dir.file("texts"), [&] {
        fe::setLanguageOverride("en");
        PurgeLocalizedStringCache();
        text = LocalizedString(key, nullptr);
        PurgeLocalizedStringCache();
        fe::setLanguageOverride("");
    });
    return text;
}

}  // namespace loop
