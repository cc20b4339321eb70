#pragma once
#include "IGamePlayLayer.h"
#include "Layer.h"
#include "RefPtr.h"
#include "RefVector.h"
#include "Sprite.h"

#include <limits>
#include <string>
#include <vector>

class GemNode;

// The scale: the tray under the board into which every picked gem flies. Gems of one
// colour lie side by side; three of a colour vanish with points that grow with a combo
// count; a needle shows how full the tray is; a tray filled by settled gems asks the
// owner to decide the level. The rules come from TrayRules; the animations only decide
// when a gem lands and settles.
//
// Each gem passes through three lists: slots (picked and not cleared, flying ones
// included: what admission counts), settled (landed and not vanishing) and owned (from
// its arrival until it has vanished or been taken by the laser).
class GemsPoolLayer : public fe::Layer {
public:
    // Written by the play screen after a booster: the next triple continues the combo
    // however late it comes. The largest single-precision float, held as a double.
    static constexpr double kComboMarker = std::numeric_limits<float>::max();
    // Triples closer together than this continue the combo.
    static constexpr double kComboWindowMillis = 4000;
    static constexpr int kPlaceCount = 8;

    // Returns an autoreleased, empty scale with the needle at 0.
    static GemsPoolLayer* create();
    std::string getClassName() const override { return "GemsPoolLayer"; }

    // The play screen sets 7; until then every settled gem fills the tray.
    void setCapacity(unsigned capacity) { _capacity = capacity; }
    unsigned capacity() const { return _capacity; }
    // Not owned; without one the scale reports nothing.
    void setGameLayer(IGamePlayLayer* layer) { _gameLayer = layer; }

    // Takes a picked gem, already placed in the scale's coordinates, and flies it to the
    // place beside its colour. A gem that completes a triple frees the three slots at
    // once. A gem the scale already holds is refused (logged).
    void addGemNode(GemNode* gem);
    // A further gem may be picked.
    bool isAvailable() const;
    const fe::RefVector<GemNode>& gems() const { return _slots; }
    const fe::RefVector<GemNode>& settledGems() const { return _settled; }
    const fe::RefVector<GemNode>& ownedGems() const { return _owned; }
    bool hasRemainGems() const { return !_owned.empty(); }

    // Empties the scale between attempts: every gem, pop and effect goes at once.
    void clear();
    // Owned gems fade to 166 (on) or back to 255.
    void setTransparentMode(bool on);
    // The laser's take: every slot of one colour chosen at random, in reverse slot
    // order; empty when the scale is. With clear, they are taken off the scale (flying
    // ones never land) and the caller runs rearrangeNodes().
    fe::RefVector<GemNode> getSomeGemsAndClear(bool clear);
    // Moves every settled gem to the place of its index and the needle to their count.
    void rearrangeNodes();
    void rearrangeGemToIndex(GemNode* gem, int index);
    // Takes a gem off the scale at once; the others stay until rearrangeNodes().
    void removeNode(GemNode* gem);

    // Points the needle at a gem count; the same count again changes nothing.
    void setDegree(int count, bool animated);
    int degree() const { return _needleDegree; }
    // Place 0 to 7 on the tray; other indexes are clamped.
    static fe::Point GetGemPositionInPool(int index);
    // Where the needle stands at an angle: it turns about a pivot under the panel and
    // rises a little as it leans.
    fe::Point pointerPositionWithRotate(float angle) const;

    // Combo state, also written by the play screen when a booster is used.
    double getLastClearTime() const { return _lastClearTime; }
    void setLastClearTime(double millis) { _lastClearTime = millis; }
    int getComboCount() const { return _comboCount; }
    void setComboCount(int count) { _comboCount = count; }
    // Scores a triple whose middle gem stands at point (scale coordinates).
    void gemsClearUp(const fe::Point& point);

    // Completions of the gem animations.
    void flyActionDidFinished(fe::Node* node);
    void insertActionDidFinished(fe::Node* node);
    void disappearActionDidFinished(fe::Node* node);
    void rearrangeActionDidFinished(fe::Node*) {}
    void scaleActionDidfinished(fe::Node*) {}
    void removeNodeAfterAction(fe::Node* node);

    fe::Node* gemContainer() const { return _gemContainer.get(); }
    fe::Sprite* needle() const { return _needle.get(); }
    fe::Sprite* trayCover() const { return _trayCover.get(); }

private:
    GemsPoolLayer() = default;
    bool initPool();
    fe::Point coverHome() const;
    void bounce();
    void vanish(GemNode* gem);
    void handSlotOn(GemNode* vanishing);
    void showScorePop(int score, const fe::Point& point);
    void showComboBadge(int combo, const fe::Point& point);

    double _lastClearTime = 0;
    int _comboCount = 0;
    fe::RefPtr<fe::Sprite> _trayBottom;
    fe::RefPtr<fe::Sprite> _trayCover;
    fe::RefPtr<fe::Sprite> _trayPanel;
    fe::RefPtr<fe::Layer> _gemContainer;
    int _needleDegree = -1;
    fe::RefPtr<fe::Sprite> _needle;
    IGamePlayLayer* _gameLayer = nullptr;  // not owned; set by the play screen
    unsigned _capacity = 0;
    fe::RefVector<GemNode> _slots;
    fe::RefVector<GemNode> _settled;
    fe::RefVector<GemNode> _owned;
};
