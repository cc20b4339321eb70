#pragma once
#include "Layer.h"
#include "Player.h"
#include "RefPtr.h"

class GamePlayLayer;
class LaunchLayer;
class LevelModel;
class LevelRecord;
namespace fe {
class Scene;
}

// The one layer of the game's one scene: it shows the level map or the play screen,
// switches between them when a level starts and ends, records each end of a level, and is
// where the rest of the game reaches the player's records.
class GameScene : public fe::Layer {
public:
    // A new scene whose only child is the singleton; asked once, by the launch.
    static fe::Scene* scene();
    // The singleton, built on first call with the window size as its size.
    static GameScene* singletonScene();
    // The player's records and boosters, loaded on first use.
    static Player* currentPlayer();
    // Drops the singleton and everything it holds, so the next call builds afresh. Tests
    // use it between cases; the game never does.
    static void purgeSingleton();

    std::string getClassName() const override { return "GameScene"; }
    void setContentSize(const fe::Size& size) override;

    Player* player();
    LaunchLayer* launchLayer();
    GamePlayLayer* gameLayer();
    int playCount() const { return _playCount; }

    void layout();
    virtual void start();
    virtual void enterGame(LevelModel* level);
    virtual void exitGame(LevelRecord* record);
    virtual void reloadLevel(LevelRecord* record);
    virtual void share(const char* text);

protected:
    GameScene() = default;
    ~GameScene() override;

private:
    fe::RefPtr<LaunchLayer> _launchLayer;
    fe::RefPtr<GamePlayLayer> _gameLayer;
    fe::RefPtr<Player> _player;
    int _playCount = 0;
};
