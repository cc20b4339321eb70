#pragma once
#include <string>
#include <vector>

// One level's point on the difficulty curve.
struct CurvePoint {
    int level = 0;
    double winnable = 0;
    double heuristic = 0;
    double human = 0;
    double boosted = 0;  // heuristic wins with the level's boosters and play-on
    int colours = 0;
};

// Draws the curves (shares of deals proved winnable, won at a human pace and won with
// boosters), the bands they keep to and the human-pace steps between neighbours,
// as an SVG and a PNG of the same drawing. False when a file cannot be written.
bool drawCurve(const std::vector<CurvePoint>& points, const std::string& svgPath,
               const std::string& pngPath);
