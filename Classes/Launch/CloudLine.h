#pragma once
#include "BaseGarnish.h"
#include "RefPtr.h"
#include "RefVector.h"

// An endless band of cloud: tiles of one picture laid edge to edge that drift left; a
// tile that has left on the left joins the band again on the right. The line draws only
// its tiles.
class CloudLine : public BaseGarnish {
public:
    std::string getClassName() const override { return "CloudLine"; }

    // Where the first tile starts, in the line's own space.
    void setOrigin(const fe::Point& origin) { _origin = origin; }
    const fe::Point& getOrigin() const { return _origin; }
    // Points a second.
    void setSpeed(float speed) { _speed = speed; }
    float getSpeed() const { return _speed; }
    // The tiles' picture; the line's own picture when never set.
    void setTileFrame(fe::SpriteFrame* frame) { _tileFrame = frame; }
    fe::SpriteFrame* getTileFrame() const;
    // Lays tiles from the origin until they cover the line's width and one tile more,
    // and sets them moving.
    void start();
    void cloudMoveDidFinished(fe::Node* tile);
    const fe::RefVector<fe::Sprite>& tiles() const { return _tiles; }

    void draw(fe::Renderer& renderer, const fe::AffineTransform& nodeToWorld) override {}

protected:
    CloudLine() = default;
    friend BaseGarnish* ReflectGarnish(int kind);

private:
    // The width of one tile's picture.
    float tileWidth() const;
    void moveTile(fe::Sprite* tile);
    fe::Point afterLastTile() const;

    fe::Point _origin;
    float _speed = 0;
    fe::RefPtr<fe::SpriteFrame> _tileFrame;
    fe::RefVector<fe::Sprite> _tiles;
};
