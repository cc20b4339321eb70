#include "GemTreeGenerator.h"

#include "Log.h"
#include "Random.h"

#include <deque>
#include <unordered_set>
#include <vector>

namespace {

// The colour entries not yet handed out: from any start, the first one left at or after
// it, wrapping to the front, found in near-constant time (a disjoint-set forest whose
// roots are the entries left).
class ColorEntries {
public:
    explicit ColorEntries(std::vector<int> colors) : _colors(std::move(colors)) {
        _next.resize(_colors.size() + 1);
        for (size_t i = 0; i < _next.size(); ++i) _next[i] = i;
    }
    // Hands out the first entry left at or after start. One must be left.
    int takeFrom(size_t start) {
        size_t k = find(start);
        if (k == _colors.size()) k = find(0);
        _next[k] = k + 1;
        return _colors[k];
    }

private:
    size_t find(size_t i) {
        size_t root = i;
        while (_next[root] != root) root = _next[root];
        while (_next[i] != root) {
            size_t up = _next[i];
            _next[i] = root;
            i = up;
        }
        return root;
    }

    std::vector<int> _colors;
    std::vector<size_t> _next;  // the last slot stands for "past the end"
};

// Runs of three: a random first colour, then 1, 2, ... n − 1 round again; colour n comes
// only as the first run's.
std::vector<int> colorRuns(size_t count, uint32_t n) {
    std::vector<int> colors(count);
    uint32_t c = fe::random32() % n + 1;
    for (size_t i = 0; i < count; i += 3) {
        for (size_t j = i; j < i + 3 && j < count; ++j) colors[j] = static_cast<int>(c);
        c += 1;
        if (c >= n) c = 1;
    }
    return colors;
}

}  // namespace

GemTreeGenerator* GemTreeGenerator::create() {
    return fe::autoreleased(new GemTreeGenerator());
}

void GemTreeGenerator::generateTree(GemTree* tree, int difficultyId) {
    fe::log("GemTreeGenerator::generateTree difficutyId: %d", difficultyId);
    randomGenerate(tree, difficultyId);
}

void GemTreeGenerator::randomGenerate(GemTree* tree, int n) {
    if (!tree) return;
    if (n < 1) {
        fe::log("GemTreeGenerator: colour count %d below 1, dealing one colour", n);
        n = 1;
    }
    const int total = tree->getGemCount();
    if (total <= 0) return;
    const auto count = static_cast<size_t>(total);

    std::deque<GemNode*> waiting;
    std::unordered_set<GemNode*> isWaiting;
    for (GemNode* node : tree->getGemsArray(0))
        if (isWaiting.insert(node).second) waiting.push_back(node);

    ColorEntries entries(colorRuns(count, static_cast<uint32_t>(n)));
    size_t dealt = 0;
    while (!waiting.empty() && dealt < count) {
        GemNode* node = waiting.front();
        node->setGemColor(entries.takeFrom(fe::random32() % count));
        ++dealt;
        waiting.pop_front();
        isWaiting.erase(node);
        for (int q = 0; q < kQuadrantCount; ++q) {
            GemNode* child = node->getGemChild(static_cast<QuadrantEnum>(q));
            if (IsGemNodeColorPrepared(child) && !isWaiting.count(child)) {
                waiting.push_back(child);
                isWaiting.insert(child);
            }
        }
    }
}
