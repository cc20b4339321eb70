#pragma once

namespace fe {

class ScrollView;

// Hears a scroll view move: on every drag step, deceleration step and animated step, and
// when the finger lifts after a drag.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) = 0;
    virtual void scrollViewDidZoom(ScrollView* view) {}
};

}  // namespace fe
