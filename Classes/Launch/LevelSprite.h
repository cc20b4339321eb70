#pragma once
#include "CallFunc.h"
#include "Layer.h"
#include "LevelTicket.h"
#include "ParticleSystem.h"
#include "RefPtr.h"
#include "Sprite.h"

#include <string>

class LevelRecord;

// One level's button on the map: a gift box by the level's box kind (opened once it has a
// star), a badge of the stars earned and a hanging plate with the lock or the number. It
// also plays the unlock swing and carries the sparkle that marks the current level.
class LevelSprite : public fe::Layer {
public:
    // Levels past the last one the game ships are shown locked whatever the map asks.
    static constexpr int kLastPlayableLevel = 400;

    // Returns an autoreleased button for the record's level; the record is not retained
    // (the player's collection owns it). nullptr for a null record.
    static LevelSprite* create(LevelRecord* record);
    bool initWithLevel(int levelNumber, int boxType, int starCount);
    std::string getClassName() const override { return "LevelSprite"; }

    int levelNumber() const { return _levelNumber; }
    int starCount() const { return _starCount; }
    int giftBoxType() const { return _boxType; }
    LevelRecord* record() const { return _record; }
    bool isLocked() const { return _locked; }
    // The gift-box picture file in use (the map's pixel test reads it).
    const std::string& textureName() const { return _boxPictureName; }

    void setLevelNumber(int levelNumber);
    // The same count again changes nothing; a new one swaps the badge and the box picture.
    void setStarCount(int starCount);
    void setGiftBoxType(int boxType);
    void setLock(bool locked);
    void setRecord(LevelRecord* record) { _record = record; }

    // Swings the plate, flashes it and turns the lock into the number half-way; calls the
    // target's callback once, when the plate has come to rest.
    void runUnlockAnimation(fe::Ref* target, fe::SEL_CallFunc callback);
    // At most one sparkle runs however often it is started.
    void runHighlightAnimation();
    void stopHighlightAnimation();
    bool isHighlighted() const { return _highlight != nullptr; }

    void unlockAnimationFlash();
    void unlockAnimationP1Finished();
    void removeNodeAfterAction(fe::Node* node);

    LevelTicket* ticket() const { return _ticket.get(); }
    fe::Sprite* starBadge() const { return _starBadge.get(); }
    fe::Sprite* boxSprite() const { return _boxSprite.get(); }
    fe::ParticleSystem* highlightEffect() const { return _highlight.get(); }

private:
    LevelSprite() = default;
    // Where the flash and the sparkle sit: just under the plate's hanging point.
    fe::Point plateCentre() const;

    fe::RefPtr<fe::Sprite> _starBadge;
    fe::RefPtr<LevelTicket> _ticket;
    int _levelNumber = 0;
    int _starCount = -1;
    int _boxType = 0;
    bool _locked = true;
    std::string _boxPictureName;
    fe::RefPtr<fe::Sprite> _boxSprite;
    fe::RefPtr<fe::ParticleSystem> _highlight;
    LevelRecord* _record = nullptr;  // not owned: the player's collection owns it
};
