#pragma once
#include "LabelAtlas.h"
#include "Node.h"
#include "RefPtr.h"
#include "Sprite.h"

#include <string>

// The "level 12" heading of the level popups: the localized title picture and the gold
// number, centred together on the label's 262-point width whatever the number's length.
// Needs the text atlas (the title frame) loaded.
class LevelLabel : public fe::Node {
public:
    static constexpr float kWidth = 262, kHeight = 64;
    // The space between the title and the number.
    static constexpr float kGap = 15;

    // Returns an autoreleased label, or nullptr (logged) when its pictures are missing.
    static LevelLabel* create();
    bool init() override;
    std::string getClassName() const override { return "LevelLabel"; }

    void setLevelNumber(int number);
    // Title and number take the opacity themselves; the label does not cascade it.
    void setOpacity(unsigned char opacity) override;

    fe::Sprite* getTitle() const { return _title.get(); }
    fe::LabelAtlas* getNumber() const { return _number.get(); }

private:
    LevelLabel() = default;

    fe::RefPtr<fe::Sprite> _title;
    fe::RefPtr<fe::LabelAtlas> _number;
};
