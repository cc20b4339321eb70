#pragma once

// The four directions in which a father or a child of a gem can lie, seen from the gem.
enum QuadrantEnum : int {
    QuadrantTopLeft = 0,
    QuadrantTopRight = 1,
    QuadrantBottomRight = 2,
    QuadrantBottomLeft = 3,
};

constexpr int kQuadrantCount = 4;

// Top-left faces bottom-right, top-right faces bottom-left.
constexpr QuadrantEnum QuadrantOpposite(QuadrantEnum q) {
    return static_cast<QuadrantEnum>((static_cast<int>(q) + 2) % kQuadrantCount);
}
