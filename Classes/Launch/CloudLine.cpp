/*
 * Covers a band with a row of tiles that slide left at one speed and are used again. start lays
 * the row, and from then on each tile's finished move calls cloudMoveDidFinished, which puts the
 * tile at the end and sends it off again. _tiles is kept in order from left to right, so its last
 * entry shows where the next tile goes.
 */
#include "CloudLine.h"

#include "Actions.h"
#include "Log.h"

fe::SpriteFrame* CloudLine::getTileFrame() const {
    return _tileFrame ? _tileFrame.get() : getSpriteFrame();
}

float CloudLine::tileWidth() const {
    fe::SpriteFrame* frame = getTileFrame();
    return frame ? frame->getOriginalSize().width : 0;
}

void CloudLine::start() {
    const float width = tileWidth();
    if (!getTileFrame() || width <= 0 || _speed <= 0) {
        // Tiles of no width would never cover the line, and a still band never returns.
        fe::log("CloudLine: needs a tile picture with a width and a speed; the band stays empty");
        return;
    }
    // With a band 1000 wide, tiles 300 wide and an origin at 50, tiles go to 50, 350, 650, 950,
    // 1250 and 1550; the last is past 1300, so the loop ends.
    while (_tiles.empty() || _tiles.back()->getPositionX() < getContentSize().width + width) {
        fe::Sprite* tile = fe::Sprite::createWithSpriteFrame(getTileFrame());
        if (!tile) return;
        tile->setAnchorPoint(fe::Point(0, 0));
        tile->setPosition(_tiles.empty() ? _origin : afterLastTile());
        addChild(tile);
        _tiles.pushBack(tile);
        moveTile(tile);
    }
}

fe::Point CloudLine::afterLastTile() const {
    const fe::Sprite* last = _tiles.back();
    return fe::Point(last->getPositionX() + last->getContentSize().width, 0);
}

void CloudLine::moveTile(fe::Sprite* tile) {
    const float width = tileWidth();
    // Time follows distance, so the tiles keep one speed and their spacing: from 650 to -300 at 50
    // points a second takes 19 seconds.
    const float duration = (tile->getPositionX() + width) / _speed;
    tile->runAction(
        fe::Sequence::create({fe::MoveTo::create(duration, fe::Point(-width, 0)),
                              fe::CallFuncN::create(this, &CloudLine::cloudMoveDidFinished)}));
}

void CloudLine::cloudMoveDidFinished(fe::Node* node) {
    fe::RefPtr<fe::Sprite> tile(dynamic_cast<fe::Sprite*>(node));
    // Erased before the new position is worked out, so that afterLastTile measures from another
    // tile and not from this one. A node that is not in the row is ignored.
    if (!tile || !_tiles.eraseObject(tile.get())) return;
    tile->setPosition(_tiles.empty() ? _origin : afterLastTile());
    _tiles.pushBack(tile.get());
    moveTile(tile.get());
}
