#pragma once
#include <nlohmann/json.hpp>

namespace fe {

class Node;

// The scene tree as JSON for scripted runs: for each node its class, tag, world
// position (of its anchor) and bounds, content size, visibility, displayed opacity and
// colour (the tint it is drawn with), z-order, and the texture, sprite frame and text it
// draws, for a layer whether it takes touches now, with its children in drawing order. What a node
// draws is learnt by drawing the tree once into a recording.
nlohmann::json dumpSceneTree(const Node* root);

}  // namespace fe
