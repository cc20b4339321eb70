/*
 * Ties a record to its model and takes eid, kind and store key from it.
 */
#include "UserElement.h"

#include "Log.h"

#include <cstdio>

void UserElement::setModel(ElementModel* model) {
    FE_ASSERT(!_model, "UserElement already has model.");
    _model = model;
    onLoad();
}

int UserElement::eid() const {
    return _model ? _model->eid() : -1;
}

ElementType UserElement::type() const {
    return _model ? _model->type() : static_cast<ElementType>(-1);
}

std::string UserElement::getKey() const {
    char key[48];
    // Kind 3 with eid 12 gives "ue3_12". Another format would no longer find values already
    // stored.
    std::snprintf(key, sizeof key, "ue%d_%d", static_cast<int>(type()), eid());
    return key;
}
