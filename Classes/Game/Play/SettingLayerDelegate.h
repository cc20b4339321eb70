#pragma once

// How the settings menu reports to the screen holding it.
class SettingLayerDelegate {
public:
    virtual void btnHelpSelected() = 0;
    virtual void btnExitSelected() = 0;

protected:
    // Never owned through this interface.
    ~SettingLayerDelegate() = default;
};
