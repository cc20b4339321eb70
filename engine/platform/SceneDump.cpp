/*
 * Turns a node tree into nested JSON in two passes. dumpSceneTree first draws the tree into a
 * RecordingRenderer and gathers the texture, frame and text that each node's draws reported.
 * describe then walks the tree, joins those findings with the node's own properties and recurses
 * into the children. The findings are keyed by node address, so the nodes must stay alive through
 * both passes.
 */
#include "SceneDump.h"

#include "Director.h"
#include "LabelAtlas.h"
#include "LabelTTF.h"
#include "Layer.h"
#include "Menu.h"
#include "Node.h"
#include "RecordingRenderer.h"
#include "Sprite.h"
#include "TouchDispatcher.h"

#include <unordered_map>

namespace fe {
namespace {

// What a node's draws reported; an empty string means nothing was recorded for that part.
struct Drawn {
    std::string texture, frame, text;
};

// Whether a touch starting now could reach the layer: touch on and its handler with
// the dispatcher; a menu besides must be enabled and shown, with every ancestor shown.
bool takesTouches(const Layer& layer) {
    const TouchDispatcher* touches = Director::getInstance().getTouchDispatcher();
    if (!layer.isTouchEnabled() || !touches->isDispatchEvents() || !touches->hasDelegate(&layer))
        return false;
    auto* menu = dynamic_cast<const Menu*>(&layer);
    if (!menu) return true;
    if (!menu->isEnabled()) return false;
    for (const Node* n = menu; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// parentToWorld gathers the transforms from the dump's root down to this node's parent. The root
// itself gets the identity, so dumping a subtree leaves out the transforms of whatever lies above
// it.
nlohmann::json describe(const Node* node, const AffineTransform& parentToWorld,
                        const std::unordered_map<const Node*, Drawn>& drawn) {
    AffineTransform toWorld = node->getNodeToParentTransform().concat(parentToWorld);
    Point anchor = toWorld.apply(node->getAnchorPointInPoints());
    Rect bounds = toWorld.apply(Rect(Point(), node->getContentSize()));
    const Color3B& color = node->getDisplayedColor();
    nlohmann::json j = {
        {"class", node->getClassName()},
        {"tag", node->getTag()},
        {"position", {anchor.x, anchor.y}},
        {"bounds", {bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height}},
        {"size", {node->getContentSize().width, node->getContentSize().height}},
        {"visible", node->isVisible()},
        {"opacity", node->getDisplayedOpacity()},
        {"z", node->getLocalZOrder()},
        {"color", {color.r, color.g, color.b}},
    };
    if (auto* layer = dynamic_cast<const Layer*>(node)) j["touch"] = takesTouches(*layer);
    Drawn shown;
    // A node that recorded no draw is not in the map and starts with empty strings.
    if (auto it = drawn.find(node); it != drawn.end()) shown = it->second;
    // A hidden node draws nothing, yet a dump still says what it would show.
    if (auto* sprite = dynamic_cast<const Sprite*>(node)) {
        // The recording has precedence; the sprite's own texture and frame only fill the gaps.
        if (shown.texture.empty() && sprite->getTexture())
            shown.texture = sprite->getTexture()->getPath();
        if (shown.frame.empty() && sprite->getSpriteFrame())
            shown.frame = sprite->getSpriteFrame()->getName();
    } else if (auto* label = dynamic_cast<const LabelTTF*>(node)) {
        if (shown.text.empty()) shown.text = label->getString();
    } else if (auto* atlas = dynamic_cast<const LabelAtlas*>(node)) {
        if (shown.text.empty()) shown.text = atlas->getString();
    }
    if (!shown.texture.empty()) j["texture"] = shown.texture;
    if (!shown.frame.empty()) j["frame"] = shown.frame;
    if (!shown.text.empty()) j["text"] = shown.text;
    nlohmann::json children = nlohmann::json::array();
    for (const Node* child : node->getChildren())
        children.push_back(describe(child, toWorld, drawn));
    // A leaf has no "children" key, just as empty texture, frame and text are left out, so a
    // reader of the dump must allow for missing keys.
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
        // The first draw of a node creates its entry. When it draws several times, the first
        // non-empty value of each part stays: textures "a" and then "b" are reported as "a".
        Drawn& entry = drawn[d.node];
        if (entry.texture.empty()) entry.texture = d.textureName;
        if (entry.frame.empty()) entry.frame = d.frameName;
        if (entry.text.empty()) entry.text = d.text;
    }
    return describe(root, AffineTransform::identity(), drawn);
}

}  // namespace fe
