#pragma once
#include "support/EngineTest.h"

// An Application whose frames last exactly 1/64 s, so sums of frame times stay exact.
class EngineTest64 : public EngineTest {
protected:
    engine::ApplicationOptions Options() override {
        engine::ApplicationOptions o;
        o.frameStep = 1.0 / 64;
        return o;
    }
};
