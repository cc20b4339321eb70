#pragma once
#include "IGamePlayLayer.h"
#include "Layer.h"
#include "RefPtr.h"
#include "SettingLayerDelegate.h"

class GameOverPopupLayer;
class GameScoreLayer;
class GameToolsLayer;
class GemsLayer;
class GemsPoolLayer;
class HintLayer;
class ItemModel;
class LevelModel;
class SettingLayer;
namespace fe {
class Sprite;
}

enum GamePlayLayerState {
    GamePlayLayerStatePlaying = 0,
    GamePlayLayerStateLost = 1,
    GamePlayLayerStateWon = 2,
    GamePlayLayerStateStarting = 3,
};

// Runs one level of the play screen from its drop-in to its end: owns the board, the tray,
// the score panel, the toolbox, the corner menu and the game-over popup, decides the win
// and the loss, starts the boosters' effects and hands the result to the game scene. One
// per process, reused for every level.
class GamePlayLayer : public fe::Layer, public IGamePlayLayer, public SettingLayerDelegate {
public:
    static GamePlayLayer* create();
    bool init() override;
    std::string getClassName() const override { return "GamePlayLayer"; }

    void setLevelModel(LevelModel* level);
    LevelModel* levelModel() const { return _level.get(); }
    GamePlayLayerState state() const { return _state; }
    void setState(GamePlayLayerState state) { _state = state; }

    void start();
    void clear();
    void gameWin();
    void gameLose();
    void gameStartAnimationDidFinished();
    void hideToosDidFinished();
    void transparentGems();
    void toolEffectDidFinished();
    void reshowToolsLayer();

    // IGamePlayLayer
    void gameReadyOver() override;
    void collectGemNode(GemNode* gem) override;
    void clearupGems(int score, fe::Point position) override;
    void checkGameWin() override;
    void checkGameLose() override;
    void showToolbox() override;
    void useItem(ItemModel* item) override;
    void buyItem(ItemModel* item) override;
    void reloadItem(ItemModel* item) override;
    void playon() override;
    void giveup() override;

    // SettingLayerDelegate
    void btnHelpSelected() override;
    void btnExitSelected() override;

    void keyBackClicked() override;

    // The play screen's parts, for the boosters' effects and for tests.
    GemsLayer* gemsLayer() const { return _gemsLayer.get(); }
    GemsPoolLayer* gemsPoolLayer() const { return _poolLayer.get(); }
    GameScoreLayer* scoreLayer() const { return _scoreLayer.get(); }
    // Owned by the controller; on stage only while the tray is full from level 8 on.
    GameOverPopupLayer* gameOverPopup() const { return _gameOverPopup.get(); }
    GameToolsLayer* toolsLayer() const { return _toolsLayer.get(); }
    SettingLayer* settingLayer() const { return _settingLayer.get(); }
    HintLayer* hintLayer() const { return _hintLayer.get(); }
    ItemModel* itemInUse() const { return _itemInUse.get(); }
    fe::Sprite* background() const { return _background.get(); }

    // Tags of the controller's own steps, so an attempt left half-way cannot finish them
    // in the next one.
    static constexpr int kScaleDropTag = 501;
    static constexpr int kToolsStepTag = 502;

protected:
    // Out of line: the parts it holds are only declared here.
    GamePlayLayer();
    ~GamePlayLayer() override;

private:
    // The stars a won attempt earned: one for each target its final score passed.
    int starsEarned(int score) const;
    // Ends the attempt as lost, with the result popup's text for the reason.
    void endInFailure(const char* descriptionKey);
    // Where the scale stands during play: hanging from the top of the screen.
    fe::Point scaleHome() const;
    // What an attempt left half-way still holds: the scale's drop, a pending booster step,
    // an effect or popup on screen.
    void dropLeftovers();
    // Runs a step of the booster flow on the toolbox on the next frame.
    void nextFrame(void (GamePlayLayer::*step)());

    fe::RefPtr<GemsLayer> _gemsLayer;
    fe::RefPtr<GemsPoolLayer> _poolLayer;
    fe::RefPtr<fe::Sprite> _background;
    fe::RefPtr<GameScoreLayer> _scoreLayer;
    fe::RefPtr<SettingLayer> _settingLayer;
    fe::RefPtr<GameToolsLayer> _toolsLayer;
    fe::RefPtr<HintLayer> _hintLayer;
    fe::RefPtr<GameOverPopupLayer> _gameOverPopup;
    fe::RefPtr<LevelModel> _level;
    GamePlayLayerState _state = GamePlayLayerStateStarting;
    fe::RefPtr<ItemModel> _itemInUse;
    // From a booster's use until the board is handed back: a tray that fills meanwhile
    // is judged only once the effect is over, as the effect may yet free it.
    bool _boosterRunning = false;
};
