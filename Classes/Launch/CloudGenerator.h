#pragma once
#include "Geometry.h"
#include "Ref.h"
#include "RefPtr.h"
#include "RefVector.h"

namespace fe {
class Node;
class SpriteFrame;
}  // namespace fe

// Keeps one region of the map's sky populated: it emits clouds, stars, meteors or bands
// of cloud into a node, one every emit interval while it has fewer than its maximum
// alive. Clouds and meteors leave when their way ends, and a freed place is filled at
// once; stars and bands stay. The map steps every emitter once a frame.
class CloudGenerator : public fe::Ref {
public:
    enum Type {
        CloudGeneratorTypeCloud = 0,
        CloudGeneratorTypeStar = 1,
        CloudGeneratorTypeMeteor = 2,
        CloudGeneratorTypeCloudLine = 3,
    };

    // An autoreleased emitter of clouds, one at a time every second, into no node yet.
    static CloudGenerator* create();
    // The map's 23 emitters, in the order they are stepped, all emitting into the map's
    // background layer (its content width is the sky's width).
    static fe::RefVector<CloudGenerator> createMapGenerators(fe::Node* background);

    void setType(int type) { _type = type; }
    int getType() const { return _type; }
    void setSpriteFrame(fe::SpriteFrame* frame);
    fe::SpriteFrame* getSpriteFrame() const { return _frame.get(); }
    // Not retained: the node's owner (the map) also owns the emitter.
    void setNode(fe::Node* node) { _node = node; }
    fe::Node* getNode() const { return _node; }
    void setMaxCount(int count) { _maxCount = count; }
    int getMaxCount() const { return _maxCount; }
    // Seconds between emissions; 0 fills every place in one step.
    void setEmitDuration(int seconds) { _emitDuration = seconds; }
    int getEmitDuration() const { return _emitDuration; }
    // Each sprite is scaled by 1 ± up to this fraction.
    void setScaleVariance(float variance) { _scaleVariance = variance; }
    float getScaleVariance() const { return _scaleVariance; }
    // Where sprites appear, in the node's space.
    void setContentRect(const fe::Rect& rect) { _contentRect = rect; }
    const fe::Rect& getContentRect() const { return _contentRect; }

    // The per-frame step: emits what is due, then counts the frame's time.
    virtual void update(float dt);
    // Takes a sprite off its parent and out of the live list.
    void cloudRemoved(fe::Node* node);

    const fe::RefVector<fe::Node>& liveSprites() const { return _sprites; }
    // Seconds counted towards the next emission; -1 before the first step.
    double getElapsed() const { return _elapsed; }

protected:
    CloudGenerator() = default;
    ~CloudGenerator() override;

private:
    // The new sprite and its z-order, or nullptr when there is nothing to show.
    fe::Node* emit(int& z);
    fe::Node* emitCloud(int& z);
    fe::Node* emitStar();
    fe::Node* emitMeteor();
    fe::Node* emitCloudLine();
    fe::Point randomPointInRect() const;

    int _type = CloudGeneratorTypeCloud;
    double _elapsed = -1;
    int _maxCount = 1;
    int _emitDuration = 1;
    float _scaleVariance = 0;
    fe::RefPtr<fe::SpriteFrame> _frame;
    fe::Node* _node = nullptr;  // not owned
    fe::Rect _contentRect;
    fe::RefVector<fe::Node> _sprites;
    bool _complained = false;
};
