#include "zelk/extensions/QTimer.h"

#include "engine/core/Time.h"

namespace ZELK {

QTimer::QTimer(float span_) : span(span_), stime(engine::Time::time()) {}

void QTimer::Reset() { stime = engine::Time::time(); }

float QTimer::Progress() const { return (engine::Time::time() - stime) / span; }

}  // namespace ZELK
