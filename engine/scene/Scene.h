#pragma once
#include "Node.h"

namespace fe {

// The root of what is on screen: screen-sized, placed by its bottom-left corner.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    std::string getClassName() const override { return "Scene"; }

protected:
    Scene() = default;
};

}  // namespace fe
