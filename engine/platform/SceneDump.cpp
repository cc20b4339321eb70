#include "SceneDump.h"

#include "Node.h"
#include "RecordingRenderer.h"

#include <unordered_map>

namespace fe {
namespace {

struct Drawn {
    std::string texture, frame, text;
};

nlohmann::json describe(const Node* node, const AffineTransform& parentToWorld,
                        const std::unordered_map<const Node*, Drawn>& drawn) {
    AffineTransform toWorld = node->getNodeToParentTransform().concat(parentToWorld);
    Point anchor = toWorld.apply(node->getAnchorPointInPoints());
    Rect bounds = toWorld.apply(Rect(Point(), node->getContentSize()));
    nlohmann::json j = {
        {"class", node->getClassName()},
        {"tag", node->getTag()},
        {"position", {anchor.x, anchor.y}},
        {"bounds", {bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height}},
        {"size", {node->getContentSize().width, node->getContentSize().height}},
        {"visible", node->isVisible()},
        {"opacity", node->getDisplayedOpacity()},
        {"z", node->getLocalZOrder()},
    };
    if (auto it = drawn.find(node); it != drawn.end()) {
        if (!it->second.texture.empty()) j["texture"] = it->second.texture;
        if (!it->second.frame.empty()) j["frame"] = it->second.frame;
        if (!it->second.text.empty()) j["text"] = it->second.text;
    }
    nlohmann::json children = nlohmann::json::array();
    for (const Node* child : node->getChildren())
        children.push_back(describe(child, toWorld, drawn));
    if (!children.empty()) j["children"] = std::move(children);
    return j;
}

}  // namespace

nlohmann::json dumpSceneTree(const Node* root) {
    if (!root) return nullptr;
    RecordingRenderer recording;
    // Nothing is culled: a node off screen still says what it shows.
    recording.setViewRect(Rect(-1e7f, -1e7f, 2e7f, 2e7f));
    recording.beginFrame();
    const_cast<Node*>(root)->visit(recording, AffineTransform::identity(), true);
    recording.endFrame();
    std::unordered_map<const Node*, Drawn> drawn;
    for (const DrawRecord& d : recording.draws()) {
        Drawn& entry = drawn[d.node];
        if (entry.texture.empty()) entry.texture = d.textureName;
        if (entry.frame.empty()) entry.frame = d.frameName;
        if (entry.text.empty()) entry.text = d.text;
    }
    return describe(root, AffineTransform::identity(), drawn);
}

}  // namespace fe
