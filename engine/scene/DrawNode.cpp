/*
 * Turns shapes into a flat list of coloured triangles, three vertices each, with no indices. Dots
 * and segment ends become fans, while segment bodies and polygon borders become quads of two
 * triangles. Shapes add up in call order until cleared. Each draw copies the list into a scratch
 * buffer in world space with opacity applied, leaving the stored vertices untouched for the next
 * frame.
 */
#include "DrawNode.h"

#include "Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fe {

namespace {
// Enough sides that a dot up to a few dozen points across looks round.
constexpr int kCircleSides = 24;

unsigned char channel(float v) {
    return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}
Color4B toBytes(const Color4F& c) {
    return Color4B(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}
}  // namespace

DrawNode* DrawNode::create() {
    DrawNode* n = new DrawNode();
    if (n->init()) return autoreleased(n);
    delete n;
    return nullptr;
}

void DrawNode::triangle(Point a, Point b, Point c, Color4B color) {
    _vertices.push_back(Vertex{a, color, Point()});
    _vertices.push_back(Vertex{b, color, Point()});
    _vertices.push_back(Vertex{c, color, Point()});
}

// Walks the circle in 15 degree steps, each triangle sharing an edge with the one before, so a dot
// costs 24 triangles or 72 vertices.
void DrawNode::fan(Point centre, float radius, Color4B color) {
    const float step = 2 * 3.14159265358979f / kCircleSides;
    Point prev = centre + Point(radius, 0);
    for (int i = 1; i <= kCircleSides; ++i) {
        Point next = centre + Point(radius * std::cos(step * i), radius * std::sin(step * i));
        triangle(centre, prev, next, color);
        prev = next;
    }
}

void DrawNode::drawDot(const Point& position, float radius, const Color4F& color) {
    FE_ASSERT(radius >= 0, "DrawNode::drawDot: negative radius");
    if (radius <= 0) return;
    fan(position, radius, toBytes(color));
}

void DrawNode::drawSegment(const Point& from, const Point& to, float radius, const Color4F& color) {
    FE_ASSERT(radius >= 0, "DrawNode::drawSegment: negative radius");
    if (radius <= 0) return;
    const Color4B c = toBytes(color);
    const Point d = to - from;
    const float len = d.length();
    // A zero length would divide by zero below. Such a segment skips the body and still shows as a
    // dot through its end fans.
    if (len > 0) {
        // The line's direction turned by 90 degrees and scaled to the radius. From (0,0) to (10,0)
        // with radius 2, n is (0,2), so the body spans y from -2 to 2.
        const Point n = Point(-d.y, d.x) * (radius / len);
        triangle(from + n, from - n, to + n, c);
        triangle(to + n, from - n, to - n, c);
    }
    fan(from, radius, c);
    fan(to, radius, c);
}

void DrawNode::drawPolygon(const std::vector<Point>& vertices, const Color4F& fill,
                           float borderWidth, const Color4F& border) {
    drawPolygon(vertices.data(), static_cast<unsigned>(vertices.size()), fill, borderWidth, border);
}

void DrawNode::drawPolygon(const Point* vertices, unsigned count, const Color4F& fill,
                           float borderWidth, const Color4F& border) {
    FE_ASSERT(vertices && count >= 3, "DrawNode::drawPolygon: needs three vertices or more");
    if (!vertices || count < 3) return;
    const Color4B f = toBytes(fill);
    // Every triangle starts at vertex 0, which is why the shape must be convex. Four vertices give
    // (0,1,2) and (0,2,3). A fully transparent fill adds nothing, leaving just the border.
    if (f.a > 0)
        for (unsigned i = 1; i + 1 < count; ++i)
            triangle(vertices[0], vertices[i], vertices[i + 1], f);
    if (borderWidth > 0 && border.a > 0) {
        const Color4B b = toBytes(border);
        for (unsigned i = 0; i < count; ++i) {
            // The modulo joins the last vertex back to the first.
            const Point p = vertices[i], q = vertices[(i + 1) % count];
            const Point d = q - p;
            const float len = d.length();
            // Repeated neighbouring points have no direction to offset from, so that edge is
            // skipped.
            if (len <= 0) continue;
            // The border is centred on the edge and reaches borderWidth to each side, so it is
            // twice that wide in total.
            const Point n = Point(-d.y, d.x) * (borderWidth / len);
            triangle(p + n, p - n, q + n, b);
            triangle(q + n, p - n, q - n, b);
        }
    }
}

void DrawNode::clear() {
    _vertices.clear();
}

Rect DrawNode::getDrawnBounds() const {
    if (_vertices.empty()) return Rect();
    // Start from inverted extremes so the first vertex sets all four. For float, lowest() is the
    // most negative value, whereas min() is a tiny positive one and would break shapes lying
    // wholly below zero.
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    for (const Vertex& v : _vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (_vertices.empty() || _displayedOpacity == 0) return;
    _world.resize(_vertices.size());
    for (size_t i = 0; i < _vertices.size(); ++i) {
        _world[i] = _vertices[i];
        _world[i].position = nodeToWorld.apply(_vertices[i].position);
        // Scales alpha and drops the fraction: a stored 200 at opacity 128 becomes 100.
        _world[i].color.a =
            static_cast<unsigned char>(_vertices[i].color.a * _displayedOpacity / 255);
    }
    DrawSource source;
    source.node = this;
    renderer.drawTriangles(_world, _blend, source);
}

}  // namespace fe
