#pragma once
#include "ElementModel.h"
#include "Ref.h"
#include "RefPtr.h"

#include <string>

// The player's own values for one configured element. It keeps its model for life.
class UserElement : public fe::Ref {
public:
    UserElement() = default;

    virtual void setModel(ElementModel* model);
    virtual ElementModel* model() const { return _model.get(); }
    // -1 and kind -1 while there is no model.
    virtual int eid() const;
    virtual ElementType type() const;
    // "ue<type>_<eid>", the prefix of the record's stored keys.
    virtual std::string getKey() const;
    virtual void load() {}
    virtual void save() {}

protected:
    virtual void onLoad() {}

private:
    fe::RefPtr<ElementModel> _model;
};
