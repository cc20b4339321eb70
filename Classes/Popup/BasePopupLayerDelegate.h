#pragma once

class BasePopupLayer;

// The owner a popup can be handed (BasePopupLayer::setDelegate). The popups report their
// choices straight to the screen that shows them (the map, the play screen), so a delegate
// is only kept for the owner to find again; it has no calls of its own and is not owned.
class BasePopupLayerDelegate {
public:
    virtual ~BasePopupLayerDelegate() = default;
};
