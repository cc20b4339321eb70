#pragma once
#include "GemTree.h"
#include "Ref.h"

// Deals the colours of a fresh tree in runs of three equal colours, spread at random,
// from the bottom floor upward: a gem is coloured only after every gem it lies on.
class GemTreeGenerator : public fe::Ref {
public:
    static GemTreeGenerator* create();

    void generateTree(GemTree* tree, int difficultyId);
    // n is the number of colours.
    void randomGenerate(GemTree* tree, int n);

private:
    GemTreeGenerator() = default;
};
