#pragma once
#include "LabelTTF.h"
#include "RefPtr.h"
#include "Sprite.h"

// The number plate hanging from a level button: a padlock while the level is locked,
// otherwise the level's number drawn on a tilted plate. Needs the map's atlas loaded.
class LevelTicket : public fe::Sprite {
public:
    static constexpr const char* kLockFrame = "launch-level-lock.png";
    static constexpr const char* kNumberFrame = "launch-level-lblbg.png";

    // Returns an autoreleased plate showing the lock (a missing frame is logged and the
    // plate stays empty).
    static LevelTicket* create();
    bool init() override;
    std::string getClassName() const override { return "LevelTicket"; }

    // Levels 1 to 9 read "01" to "09"; three digits get a narrower label to fit the plate.
    void setNumber(int number);
    int number() const { return _number; }
    void setLock(bool locked);
    bool isLocked() const { return _locked; }
    fe::LabelTTF* label() const { return _label.get(); }

private:
    LevelTicket() = default;

    int _number = 0;
    bool _locked = true;
    fe::RefPtr<fe::LabelTTF> _label;
};
