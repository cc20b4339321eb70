#pragma once
#include "ItemModel.h"
#include "LabelTTF.h"
#include "Layer.h"
#include "RefPtr.h"

namespace fe {
class Menu;
class MenuItem;
}  // namespace fe

// The lives panel in the map's upper left corner: the lives held, the countdown to the
// next life, the button that offers lives and the lucky wheel's button. Its refresh, once
// a second while the map is on stage, is what credits lives that have come due, all at
// once after a long absence.
class LifeSprite : public fe::Layer {
public:
    static constexpr const char* kFullTimer = "00:00";

    // Returns an autoreleased panel as large as its background picture.
    static LifeSprite* create();
    bool init() override;
    std::string getClassName() const override { return "LifeSprite"; }

    // The refresh: lives due are credited, then the count and the countdown are shown.
    void onTimeTick(float dt);
    // Opens the offer of lives over the map; only a panel on the map can.
    void showBuy();
    void onLifeAddClicked(fe::Ref* sender);
    void onWheelClicked(fe::Ref* sender);

    fe::LabelTTF* livesLabel() const { return _livesLabel.get(); }
    fe::LabelTTF* timerLabel() const { return _timerLabel.get(); }
    fe::MenuItem* panelItem() const { return _panelItem.get(); }
    fe::MenuItem* addButton() const { return _addButton.get(); }
    fe::MenuItem* wheelButton() const { return _wheelButton.get(); }

protected:
    LifeSprite() = default;

private:
    void showCountdown(int secondsLeft);

    fe::RefPtr<fe::LabelTTF> _livesLabel;
    fe::RefPtr<fe::LabelTTF> _timerLabel;
    fe::RefPtr<fe::MenuItem> _panelItem;
    fe::RefPtr<fe::MenuItem> _addButton;
    fe::RefPtr<fe::MenuItem> _wheelButton;
    // The offer's item; the popup keeps it too while it is up.
    fe::RefPtr<ItemModel> _lifeItem;
};
