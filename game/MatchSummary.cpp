/*
 * Turns the collected match figures into plain text: a block for the result and both teams, then
 * one line per hero in list order.
 */
#include "game/MatchSummary.h"

#include <cstdio>

const char* MatchSummary::ResultName(Result r) {
    switch (r) {
        case Result::Success:
            return "Success";
        case Result::Fail:
            return "Fail";
        case Result::Timeout:
            return "timeout";
    }
    // Reached only by a value outside the enumerators; it gives the function a return on every
    // path.
    return "timeout";
}

std::string MatchSummary::ToText() const {
    char buf[512];
    auto team = [](const Team& t) {
        char b[160];
        std::snprintf(b, sizeof b, "waves %d, spawned %d, killed %d, alive %d, structures left %d", t.waves,
                      t.spawned, t.killed, t.alive, t.structures);
        return std::string(b);
    };
    // The temporary strings from team() live until this call ends, so their c_str() pointers stay
    // valid while it formats.
    std::snprintf(buf, sizeof buf, "result: %s\ngame time: %.1f s\nblue: %s\nred: %s\n", ResultName(result),
                  static_cast<double>(gameSeconds), team(blue).c_str(), team(red).c_str());
    std::string text = buf;
    for (const Hero& h : heroes) {
        // Reuses buf, whose first block has already been copied into text.
        std::snprintf(buf, sizeof buf, "hero %s team %s level %d kills %d deaths %d upgrades %s\n",
                      h.name.c_str(), h.team.c_str(), h.level, h.kills, h.deaths, h.upgrades.c_str());
        text += buf;
    }
    return text;
}
