/*
 * Stores eid and kind before onLoad(), so overrides can use both.
 */
#include "ElementModel.h"

#include "Log.h"

void ElementModel::setEid(int eid, ElementType type) {
    FE_ASSERT(_eid == -1, "Model alread has eid");
    _eid = eid;
    _type = type;
    onLoad();
}
