#pragma once

namespace ZELK {

// A light-weight timer on scaled game time, owned by its user.
class QTimer {
public:
    explicit QTimer(float span);
    void Reset();
    // Elapsed time over span; keeps growing past 1 until Reset.
    float Progress() const;
    bool IsTimeOut() const { return Progress() >= 1.0f; }

    float span;
    float stime;
};

}  // namespace ZELK
