#pragma once
#include <cstdint>
#include <string>

#include "app/CommandLine.h"
#include "app/Replay.h"

// What a run does besides playing: it prints state hashes (--state-hash), records the pointer
// (--record) or plays a recording back and checks where the run ends (--replay). Made before the run's
// Application and kept as long as it lives.
class RunSession {
public:
    // For --replay: reads the recording and makes `run` start as the recorded run did. False with one
    // line in `error` when the file cannot be used.
    bool Prepare(CommandLine& run, std::string* error);
    // The recorded flow for a replay; for other runs the flow the caller is about to run.
    Replay::Flow flow(Replay::Flow otherwise) const { return replaying() ? replay_.flow : otherwise; }
    bool replaying() const { return replaying_; }
    // The frame count the run ends at when it replays; -1 otherwise.
    int lastFrame() const { return replaying_ ? replay_.frames : -1; }
    // Whether the run must keep the fixed frame step (a recording or its replay), in a window too.
    bool fixedStep() const { return replaying_ || !cl_.record.empty(); }

    // Once the Application exists, before its first frame: takes the pointer for a replay, watches it
    // for a recording. `run` is the command line the run goes by, `flow` how it goes.
    void Begin(const CommandLine& run, Replay::Flow flow);
    // After every frame: a hash line when a new game second began.
    void AfterFrame();
    // When the run ends: the last hash line, the recording written or the replay checked. False with
    // one line in `error` when a recording cannot be written or a replay ended elsewhere.
    bool End(std::string* error);

private:
    void PrintHash(const char* label);

    CommandLine cl_;
    Replay replay_;     // the recording played back
    Replay recording_;  // the recording being made
    bool replaying_ = false;
    bool recording_on_ = false;
    size_t next_ = 0;             // the next pointer change of the replay
    engine::PointerSample held_;  // the replay's pointer as it stands
    engine::PointerSample last_;  // the last pointer recorded
    bool anyRecorded_ = false;
    long long lastSecond_ = -1;
};
