/*
 * Each call uses up one frame of the script and blends linearly between the two keys around it,
 * scaled to the current screen size.
 */
#include "app/autoplay/PointerTimeline.h"

engine::PointerSample PointerTimeline::NextSample() {
    int frame = frame_++;
    if (keys_.empty()) return {};
    size_t next = 0;
    while (next < keys_.size() && keys_[next].frame <= frame) ++next;
    const Key& from = keys_[next == 0 ? 0 : next - 1];
    const Key& to = next < keys_.size() ? keys_[next] : from;
    // Between keys at frames 10 and 20, frame 15 gives t = 0.5; past the last key to equals from,
    // so t is 0.
    float t = to.frame > from.frame
                  ? static_cast<float>(frame - from.frame) / static_cast<float>(to.frame - from.frame)
                  : 0.0f;
    if (next == 0) t = 0;
    float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    engine::Vector2 at{(from.x + (to.x - from.x) * t) * w, (from.y + (to.y - from.y) * t) * h};
    return {at, next == 0 ? false : from.held};
}
