/*
 * Pairs a new model with a new record of the class that suits the kind. Kinds without a class of
 * their own get a plain UserElement, whose load and save do nothing.
 */
#include "UserElementProvider.h"

#include "ElementModelProvider.h"
#include "LevelRecord.h"
#include "PlayMode.h"
#include "Resource.h"
#include "Skill.h"

UserElement* UserElementProvider::createUserElement(int eid, ElementType type) {
    ElementModel* model = ElementModelProvider::createElementMode(eid, type);
    UserElement* element = nullptr;
    switch (type) {
        case ElementTypeItem:
            element = new Resource();
            break;
        case ElementTypeSkill:
            element = new Skill();
            break;
        case ElementTypePlayMode:
            element = new PlayMode();
            break;
        case ElementTypeLevel:
            element = new LevelRecord();
            break;
        default:
            element = new UserElement();
            break;
    }
    element->setModel(model);
    // The record took its own reference in setModel, so releasing earlier could destroy the model
    // before it was handed over.
    model->release();
    return element;
}
