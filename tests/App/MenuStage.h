#pragma once
// Shared by the settings-menu and help-page tests: the widget stage (the game's pictures,
// a store in memory, silent audio, virtual time) with English texts, the shared audio
// manager reading the fresh store, host messages caught before the desktop acts on them,
// and a probe standing for whatever handler the screen has beneath.
#include "../Widgets/WidgetStage.h"
#include "AudioManager.h"
#include "DeviceLanguage.h"
#include "HostBridge.h"
#include "Layer.h"
#include "LocalizedString.h"

#include <string>
#include <utility>
#include <vector>

namespace widgettest {

// Claims every touch it is asked about, as a screen's menu would.
class TouchProbe : public fe::Layer {
public:
    static TouchProbe* create() {
        auto* probe = new TouchProbe();
        probe->init();
        probe->setTouchPriority(fe::kMenuHandlerPriority);
        probe->setTouchEnabled(true);
        return fe::autoreleased(probe);
    }
    bool onTouchBegan(fe::Touch*) override {
        ++touches;
        return true;
    }
    int touches = 0;
};

struct HostMessage {
    std::string name;
    fe::HostBridge::Params params;
    bool operator==(const HostMessage&) const = default;
};

class MenuStage : public WidgetStage {
protected:
    void SetUp() override {
        WidgetStage::SetUp();
        fe::setLanguageOverride("en");
        PurgeLocalizedStringCache();
        AudioManager::sharedManager()->load();
        fe::HostBridge::getInstance().setTransport(
            [this](const std::string& name, const fe::HostBridge::Params& params) {
                sent.push_back({name, params});
            });
        probe = TouchProbe::create();
        scene->addChild(probe);
    }
    void TearDown() override {
        fe::HostBridge::getInstance().setTransport(nullptr);
        PurgeLocalizedStringCache();
        fe::setLanguageOverride("");
        WidgetStage::TearDown();
        // The shared manager outlives the test: it goes back to the switches of a fresh
        // store.
        fe::UserDefault::getInstance().setBackend(std::make_unique<fe::MemorySettingsBackend>());
        AudioManager::sharedManager()->load();
    }
    static void tap(fe::Point p) {
        press(p);
        lift(p);
    }
    static void tap(const fe::Node* node) { tap(centreOf(node)); }

    std::vector<HostMessage> sent;
    TouchProbe* probe = nullptr;
};

}  // namespace widgettest
