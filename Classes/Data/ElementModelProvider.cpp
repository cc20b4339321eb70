/*
 * Maps an element kind to its model class and returns the model with its identity set and its data
 * loaded.
 */
#include "ElementModelProvider.h"

#include "DifficutyModel.h"
#include "ItemModel.h"
#include "LevelModel.h"
#include "MapModel.h"
#include "PlayModeModel.h"
#include "SkillModel.h"

ElementModel* ElementModelProvider::createElementMode(int eid, ElementType type) {
    ElementModel* model = nullptr;
    switch (type) {
        case ElementTypeItem:
            model = new ItemModel();
            break;
        case ElementTypeSkill:
            model = new SkillModel();
            break;
        case ElementTypePlayMode:
            model = new PlayModeModel();
            break;
        case ElementTypeMap:
            model = new MapModel();
            break;
        case ElementTypeDifficulty:
            model = new DifficutyModel();
            break;
        case ElementTypeLevel:
            model = new LevelModel();
            break;
        // Kinds without a class of their own, such as 2 and 6, get the plain model, whose onLoad()
        // reads nothing.
        default:
            model = new ElementModel();
            break;
    }
    // Called after construction, so the virtual onLoad() inside reaches the derived class.
    model->setEid(eid, type);
    return model;
}
