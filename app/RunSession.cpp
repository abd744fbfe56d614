/*
 * Adds replaying, recording and state hashes around a run without stepping it. Prepare comes first
 * and may replace the start values in the caller's CommandLine; Begin hooks the input service,
 * AfterFrame follows the frames, and End saves or compares the result. During a replay a cursor
 * moves through the loaded pointer changes, while a recording stores a sample when it differs from
 * the last one stored.
 */
#include "app/RunSession.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/StateHash.h"

bool RunSession::Prepare(CommandLine& run, std::string* error) {
    // Kept even without a replay, as the later calls read the record path and the hash flag from
    // cl_.
    cl_ = run;
    if (run.replay.empty()) return true;
    if (!Replay::Load(run.replay, replay_, error)) return false;
    replaying_ = true;
    run.seed = replay_.seed;
    run.seedGiven = true;
    run.level = replay_.level;
    run.scene = replay_.scene;
    run.hero = replay_.hero;
    run.screenWidth = replay_.screenWidth;
    run.screenHeight = replay_.screenHeight;
    run.screenGiven = true;
    run.maxGameSeconds = replay_.maxGameSeconds;
    run.autoplay = false;
    // A level ends by its own result, so no frame limit is set and End checks that it stopped at
    // the recorded frame. The other flows are given the recorded count.
    run.frames = replay_.flow == Replay::Flow::Level ? -1 : replay_.frames;
    // Copied again so that cl_ carries the recorded start values too.
    cl_ = run;
    return true;
}

// The callbacks capture this, so the session must not move or be destroyed while the input service
// can still call them.
void RunSession::Begin(const CommandLine& run, Replay::Flow flow) {
    engine::InputService& input = engine::InputService::Current();
    if (replaying_) {
        // The recorded pointer of each frame, held until the next change.
        input.SetScriptedSource([this] {
            const int frame = engine::Time::frameCount();
            // With changes at frames 10 and 25, frames 10 to 24 get the first sample and later
            // ones the second. The loop catches up if several changes are due; next_ does not go
            // back, so frame numbers must not fall.
            while (next_ < replay_.pointer.size() && replay_.pointer[next_].frame <= frame)
                held_ = replay_.pointer[next_++].sample;
            return held_;
        });
    }
    if (!cl_.record.empty()) {
        recording_on_ = true;
        recording_.flow = flow;
        recording_.seed = run.seed;
        recording_.level = run.level;
        recording_.scene = run.scene;
        recording_.hero = run.hero;
        recording_.screenWidth = engine::Screen::width();
        recording_.screenHeight = engine::Screen::height();
        recording_.maxGameSeconds = run.maxGameSeconds;
        input.SetSampleObserver([this](const engine::PointerSample& s) {
            // Before the first entry there is no last_ to compare with, so a free pointer at the
            // default position counts as unchanged. A press held still from frame 10 and released
            // in place at frame 21 gives two entries.
            const bool changed = !anyRecorded_ ? (s.held || s.position != engine::Vector2())
                                               : (s.held != last_.held || s.position != last_.position);
            if (!changed) return;
            recording_.pointer.push_back({engine::Time::frameCount(), s});
            last_ = s;
            anyRecorded_ = true;
        });
    }
}

void RunSession::PrintHash(const char* label) {
    std::printf("state-hash %s frame=%d %s\n", label, engine::Time::frameCount(),
                StateHash::Hex(StateHash::Of()).c_str());
}

void RunSession::AfterFrame() {
    if (!cl_.stateHash) return;
    const long long second = static_cast<long long>(std::floor(engine::Time::time()));
    // lastSecond_ starts at -1, so second 0 is printed too. A step from 0.98 to 2.01 prints second
    // 2 alone.
    if (second <= lastSecond_) return;
    lastSecond_ = second;
    const std::string label = "second=" + std::to_string(second);
    PrintHash(label.c_str());
}

bool RunSession::End(std::string* error) {
    // Taken once, so the saved recording and the replay check use the same value.
    const uint64_t hash = StateHash::Of();
    if (cl_.stateHash) PrintHash("end");
    if (recording_on_) {
        recording_.frames = engine::Time::frameCount();
        recording_.stateHash = hash;
        if (!recording_.Save(cl_.record, error)) return false;
    }
    // Frame count and hash must both match exactly. When a recording is made as well, it is saved
    // before this check.
    if (replaying_ && (engine::Time::frameCount() != replay_.frames || hash != replay_.stateHash)) {
        *error = "lanesiege: --replay " + cl_.replay + ": the run ended at frame " +
                 std::to_string(engine::Time::frameCount()) + " in state " + StateHash::Hex(hash) +
                 ", the recording at frame " + std::to_string(replay_.frames) + " in state " +
                 StateHash::Hex(replay_.stateHash);
        return false;
    }
    return true;
}
