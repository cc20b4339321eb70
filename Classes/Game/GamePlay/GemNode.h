#pragma once
#include "FlashSprite.h"
#include "Gem.h"
#include "QuadrantEnum.h"
#include "RefPtr.h"

#include <array>

// One gem of the board: its map place, the gems it lies on (fathers) and the gems lying
// on it (children), its depth (0 = uncovered) and its colour (0 = none yet).
// Links do not own: the tree holds the nodes.
class GemNode : public FlashSprite {
public:
    static GemNode* create(Gem* gem);
    std::string getClassName() const override { return "GemNode"; }

    void setGem(Gem* gem);
    Gem* getGem() const { return _gem.get(); }
    int getGemFloor() const { return _gem ? _gem->floor() : 0; }
    int getGemX() const { return _gem ? _gem->x() : 0; }
    int getGemY() const { return _gem ? _gem->y() : 0; }
    int getGemType() const { return _gem ? _gem->type() : GemTypeNone; }

    GemNode* getGemFather(QuadrantEnum q) const { return _fathers[q]; }
    GemNode* getGemChild(QuadrantEnum q) const { return _children[q]; }
    // Passing nullptr unlinks that side only.
    void setGemFather(QuadrantEnum q, GemNode* father);
    // Also links the child back and re-evaluates the depth.
    void setGemChild(QuadrantEnum q, GemNode* child);

    int getGemDepth() const { return _depth; }
    // A change runs down to the fathers until nothing changes.
    void setGemDepth(int depth);
    void checkGemDepth();

    int getGemColor() const { return _color; }
    // 0 and the present colour change nothing.
    void setGemColor(int color);

    const fe::Point& originPosition() const { return _originPosition; }
    void setOriginPosition(const fe::Point& p) { _originPosition = p; }
    float originScale() const { return _originScale; }
    void setOriginScale(float s) { _originScale = s; }

    // Darkens a covered gem, or brings back its full colour.
    void setMask(bool masked, bool animated, float duration);

protected:
    GemNode() = default;
    bool initWithGem(Gem* gem);

private:
    void showColorFrame(int color);

    fe::RefPtr<Gem> _gem;
    std::array<GemNode*, kQuadrantCount> _fathers{};
    std::array<GemNode*, kQuadrantCount> _children{};
    int _depth = 0;
    int _color = 0;
    fe::Point _originPosition;
    float _originScale = 1.0f;
};

// True when `upper` lies on `lower`: one floor up, over the lower gem's top-left corner
// region (x − 1 or x, y − 1 or y).
bool gemIsFahter(const GemNode* lower, const GemNode* upper);
QuadrantEnum getChildQuadrant(const GemNode* father, const GemNode* child);
// A missing node counts as coloured.
bool IsGemNodeColored(const GemNode* node);
bool IsGemNodeFatherAllColored(const GemNode* node);
// The node may take a colour now: it is uncoloured and everything under it is coloured.
bool IsGemNodeColorPrepared(const GemNode* node);
