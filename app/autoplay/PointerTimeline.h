#pragma once
#include <vector>

#include "app/autoplay/Autoplayer.h"

// A built-in player that follows a fixed script: the pointer glides in a straight line from one key to
// the next, in fractions of the screen, so the same script fits any screen size.
class PointerTimeline : public Autoplayer {
public:
    struct Key {
        int frame;   // the frame (from the first sample, 0-based) the pointer is here
        float x, y;  // [0..1] of the screen's width and height, origin bottom-left
        bool held;   // between this key and the next
    };
    // Keys in frame order; after the last key the pointer stays there.
    explicit PointerTimeline(std::vector<Key> keys) : keys_(std::move(keys)) {}

    engine::PointerSample NextSample() override;

private:
    std::vector<Key> keys_;
    int frame_ = 0;
};
