#pragma once
#include "ElementModel.h"
#include "Gem.h"
#include "RefVector.h"

// The gem map of a level, from "levels/level_<eid>.plist". The file's axes are
// transposed against ours: its "Height" and "y" run along our columns.
class MapModel : public ElementModel {
public:
    // Setting the eid it already has reads nothing; another eid reloads.
    void setEid(int eid, ElementType type) override;

    int width() const { return _width; }
    int height() const { return _height; }
    int floor() const { return _floor; }
    const fe::RefVector<Gem>& gems() const { return _gems; }

    void dumpMapInfo() const;

protected:
    ElementModel* onLoad() override;

private:
    int _width = -1;
    int _height = -1;
    int _floor = -1;
    fe::RefVector<Gem> _gems;
};
