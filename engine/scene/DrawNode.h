#pragma once
#include "Node.h"
#include "Renderer.h"

#include <vector>

namespace fe {

// Draws dots, thick segments and filled polygons, kept as triangles in node space until
// clear(). The node's displayed opacity scales every colour's alpha.
class DrawNode : public Node {
public:
    static DrawNode* create();
    std::string getClassName() const override { return "DrawNode"; }

    void drawDot(const Point& position, float radius, const Color4F& color);
    // A segment with round ends, radius wide on each side of the line.
    void drawSegment(const Point& from, const Point& to, float radius, const Color4F& color);
    // A convex polygon, filled, with an optional border of borderWidth around it.
    void drawPolygon(const std::vector<Point>& vertices, const Color4F& fill, float borderWidth,
                     const Color4F& border);
    void drawPolygon(const Point* vertices, unsigned count, const Color4F& fill, float borderWidth,
                     const Color4F& border);
    void clear();

    const std::vector<Vertex>& getVertices() const { return _vertices; }
    // The bounds of everything drawn, in node space (empty when nothing is).
    Rect getDrawnBounds() const;

    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    DrawNode() = default;
    void triangle(Point a, Point b, Point c, Color4B color);
    void fan(Point centre, float radius, Color4B color);

    std::vector<Vertex> _vertices;
    std::vector<Vertex> _world;  // reused each frame
    BlendFunc _blend;
};

}  // namespace fe
