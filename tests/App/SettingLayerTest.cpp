/*
 * Drives the settings menu by taps in virtual time and reads the outcome from the messages sent to
 * the host, the delegate's calls, the frames the buttons show and the audio switches. build() has
 * to come before open(), which taps the settings button of the menu built last and waits until the
 * panel's buttons can be tapped. The probe beneath the menu counts the touches that the menu lets
 * through.
 */
#include "BaseButton.h"
#include "GameData.h"
#include "MenuStage.h"
#include "ScopedTempDir.h"
#include "SettingLayer.h"
#include "SettingLayerDelegate.h"
#include "SqliteSettingsBackend.h"

namespace widgettest {
namespace {

// Keeps the calls in order, so comparing the whole list also catches a call made twice or one that
// nobody asked for.
class RecordingDelegate : public SettingLayerDelegate {
public:
    void btnHelpSelected() override { calls.emplace_back("help"); }
    void btnExitSelected() override { calls.emplace_back("exit"); }
    std::vector<std::string> calls;
};

// The panel grows in over 0.35 s and its last button has popped in by 1.37 s.
constexpr double kOpenSeconds = 1.5;
// isShow() turns false right at the closing tap, but the panel's removal and the return of the
// other buttons are checked only after this wait.
constexpr double kCloseSeconds = 0.3;

class SettingLayerTest : public MenuStage {
protected:
    // Builds the menu the way a screen does, after the highest level won is known.
    SettingLayer* build(int maxLevel = 1) {
        GameData::getInstance()->setMaxLevel(maxLevel);
        menuLayer = SettingLayer::create();
        EXPECT_NE(menuLayer, nullptr);
        menuLayer->setDelegate(&delegate);
        // A test that builds several menus takes the old one off the scene first, so that its taps
        // meet a single menu.
        scene->addChild(menuLayer);
        return menuLayer;
    }
    void open() {
        tap(menuLayer->getSettingButton());
        run(kOpenSeconds);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(menuLayer->isShow());
    }
    static bool shows(BaseButton* button, const char* frame) {
        // The cast is unchecked, so this helper fits only buttons whose normal image is a sprite.
        auto* image = static_cast<fe::Sprite*>(button->getNormalImage());
        return image->isFrameDisplayed(
            fe::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
    }

    SettingLayer* menuLayer = nullptr;
    RecordingDelegate delegate;
};

TEST_F(SettingLayerTest, TheHostOffersShowOnlyPastLevelFiveAndEachButtonSendsItsMessage) {
    const HostMessage share{
        "startShare",
        {{"to_be_called", "onShared"}, {"content", LocalizedString("share_content", nullptr)}}};
    // A missed lookup returns the key itself. Without this check both sides of the later
    // comparison could hold the bare key and agree.
    ASSERT_NE(share.params.at("content"), "share_content");
    const HostMessage more{"startExchangeAd", {}}, rate{"startRate", {}}, web{"startWeb", {}};
    struct Case {
        int maxLevel;
        std::vector<HostMessage> sent;  // by tapping share, more, rate and web in turn
    };
    // Level 5 is the last without the offers and level 6 the first with them. All four buttons are
    // tapped either way, so at 5 the first three taps must send nothing and only the web message
    // is left.
    for (const Case& c : {Case{5, {web}}, Case{6, {share, more, rate, web}}}) {
        SCOPED_TRACE(c.maxLevel);
        sent.clear();
        build(c.maxLevel);
        for (BaseButton* b : {menuLayer->getShareButton(), menuLayer->getMoreButton(),
                              menuLayer->getRateButton(), menuLayer->getWebButton()})
            tap(b);
        EXPECT_EQ(sent, c.sent);
        menuLayer->removeFromParent();
    }
}

TEST_F(SettingLayerTest, TheShareButtonHidesWhileThePanelIsOpenAndReturnsOnlyWhenWanted) {
    for (bool wanted : {true, false}) {
        SCOPED_TRACE(wanted);
        // At level 6 the level rule leaves the share button on show, so after closing only the
        // wanted flag decides whether it is visible. The flag is set before opening, and closing
        // must honour it instead of simply showing the row again.
        build(6)->setNeedOtherButtons(wanted);
        open();
        EXPECT_FALSE(menuLayer->getShareButton()->isVisible());
        menuLayer->hideMenu();
        run(kCloseSeconds);
        EXPECT_EQ(menuLayer->getShareButton()->isVisible(), wanted);
        EXPECT_EQ(menuLayer->getWebButton()->isVisible(), wanted);
        menuLayer->removeFromParent();
    }
}

TEST_F(SettingLayerTest, WantingTheRowBackKeepsTheOffersFromBeginners) {
    build(3);
    menuLayer->setNeedOtherButtons(false);
    // Turning the row back on has to apply the level rule again: at level 3 the web button returns
    // while the other three stay hidden.
    menuLayer->setNeedOtherButtons(true);
    EXPECT_TRUE(menuLayer->getWebButton()->isVisible());
    for (BaseButton* b :
         {menuLayer->getShareButton(), menuLayer->getMoreButton(), menuLayer->getRateButton()})
        EXPECT_FALSE(b->isVisible());
}

TEST_F(SettingLayerTest, ATapOutsideTheOpenPanelOnlyClosesIt) {
    build();
    open();
    const fe::Point outside(400, 700);
    // This point lies on the panel but on no button, so a tap there must neither close the panel
    // nor pass through it.
    const fe::Point onPanelBetweenButtons(250, 200);

    tap(onPanelBetweenButtons);
    EXPECT_TRUE(menuLayer->isShow());
    tap(outside);
    EXPECT_FALSE(menuLayer->isShow());
    // The open menu swallowed both taps, including the one that closed it, so nothing beneath
    // reacts to a touch meant for the menu.
    EXPECT_EQ(probe->touches, 0);
    run(kCloseSeconds);
    EXPECT_EQ(menuLayer->getPanel()->getParent(), nullptr);

    // The same point now reaches the probe, which shows that the zero above came from the menu and
    // not from a probe that hears nothing.
    tap(outside);
    EXPECT_EQ(probe->touches, 1);
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_TRUE(sent.empty());
}

TEST_F(SettingLayerTest, TheSettingsButtonOpensAndClosesThePanel) {
    build();
    open();
    EXPECT_EQ(menuLayer->getPanel()->getParent(), menuLayer);
    tap(menuLayer->getSettingButton());
    EXPECT_FALSE(menuLayer->isShow());
    run(kCloseSeconds);
    // The panel is asked for its parent after leaving the tree, so the menu has to keep it alive
    // by itself; the open() below then puts it back.
    EXPECT_EQ(menuLayer->getPanel()->getParent(), nullptr);
    EXPECT_EQ(probe->touches, 0);
    open();
}

TEST_F(SettingLayerTest, HideMenuOnAClosedMenuLeavesItWorking) {
    build();
    menuLayer->hideMenu();
    // Gives any closing animation time to end, so that a late removal of the panel would already
    // have happened before open().
    run(kCloseSeconds);
    open();
}

TEST_F(SettingLayerTest, TheSettingsButtonTakesNoTapWhileItPopsIn) {
    build();
    menuLayer->runAppearAction();
    run(0.3);
    tap(menuLayer->getSettingButton());
    EXPECT_FALSE(menuLayer->isShow());
    // At 0.3 s the tap was still ignored; at 0.4 s the menu has reached its full scale and takes
    // taps again.
    run(0.1);
    EXPECT_FLOAT_EQ(menuLayer->getMainMenu()->getScale(), 1);
    open();
}

TEST_F(SettingLayerTest, HelpAndExitReachTheDelegate) {
    struct Case {
        // A pointer to the getter, not to a button, because each case builds a new menu with
        // buttons of its own.
        BaseButton* (SettingLayer::*button)() const;
        bool backWanted;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {&SettingLayer::getHelpButton, true, {"help"}},
        {&SettingLayer::getExitButton, true, {"exit"}},
        {&SettingLayer::getExitButton, false, {}},
    };
    for (const Case& c : cases) {
        delegate.calls.clear();
        build()->setNeedBackButton(c.backWanted);
        open();
        tap((menuLayer->*c.button)());
        EXPECT_EQ(delegate.calls, c.calls);
        menuLayer->removeFromParent();
    }
}

TEST_F(SettingLayerTest, MusicAndEffectSwitchesSurviveARestart) {
    ScopedTempDir dir;
    const std::string file = dir.file(fe::SqliteSettingsBackend::kFileName);
    // Stands for a new start of the game on the same file. The backend has to be replaced before
    // load(), which reads the switches from the store.
    auto restart = [&] {
        fe::UserDefault::getInstance().setBackend(fe::SqliteSettingsBackend::open(file));
        AudioManager::sharedManager()->load();
    };
    restart();
    build();
    open();
    tap(menuLayer->getMusicButton());
    EXPECT_TRUE(shows(menuLayer->getMusicButton(), "setting-bgm-off.png"));
    tap(menuLayer->getSoundButton());
    EXPECT_TRUE(shows(menuLayer->getSoundButton(), "setting-effect-off.png"));
    menuLayer->removeFromParent();

    restart();
    // A second manager reads the store on its own, so switches left over in the shared one cannot
    // make these checks pass.
    AudioManager fresh;
    EXPECT_TRUE(fresh.isBGMMute());
    EXPECT_TRUE(fresh.isEffectMute());
    // No button is tapped before the first checks on this menu: it has to pick its frames from the
    // loaded switches.
    build();
    open();
    EXPECT_TRUE(shows(menuLayer->getMusicButton(), "setting-bgm-off.png"));
    EXPECT_TRUE(shows(menuLayer->getSoundButton(), "setting-effect-off.png"));
    tap(menuLayer->getMusicButton());
    EXPECT_TRUE(shows(menuLayer->getMusicButton(), "setting-bgm-on.png"));
    EXPECT_FALSE(AudioManager::sharedManager()->isBGMMute());
}

}  // namespace
}  // namespace widgettest
