#pragma once
#include "LabelTTF.h"
#include "MenuItem.h"
#include "RefPtr.h"
#include "Sprite.h"

class Resource;

// One booster of the toolbox: its picture with the number held, or a plus mark when none
// is left (a tap then offers a pack). It grows while pressed and shakes when the booster
// has nothing to act on; a disabled icon is greyed and shows no count.
class ItemIconLayer : public fe::MenuItem {
public:
    static constexpr int kSelectActionTag = 101;
    static constexpr int kShakeActionTag = 102;
    static constexpr int kPulseActionTag = 103;

    static ItemIconLayer* create();
    bool init() override;
    std::string getClassName() const override { return "ItemIconLayer"; }

    // The booster shown; not retained (the player's inventory holds it). nullptr shows the
    // plus mark over an empty picture.
    void setResource(Resource* resource);
    Resource* resource() const { return _resource; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    // Colours the icon and its picture.
    void setColor(const fe::Color3B& color) override;
    void shake();

    fe::Sprite* picture() const { return _picture.get(); }
    fe::Sprite* plusMark() const { return _plusMark.get(); }
    fe::LabelTTF* countLabel() const { return _countLabel.get(); }
    fe::Sprite* labelBackground() const { return _labelBackground.get(); }

protected:
    ItemIconLayer() = default;

private:
    void scaleForSelection(float scale);

    fe::RefPtr<fe::Sprite> _picture;
    fe::RefPtr<fe::Sprite> _plusMark;
    fe::RefPtr<fe::LabelTTF> _countLabel;
    fe::RefPtr<fe::Sprite> _labelBackground;
    Resource* _resource = nullptr;  // not owned: the inventory's
};
