#pragma once
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

struct RunResult {
    int code;
    std::string out;  // stdout and stderr together
};

// Runs a program with the given arguments and collects what it prints.
inline RunResult RunProgram(const std::string& program, const std::string& args) {
    std::string cmd = program + " " + args + " 2>&1";
    RunResult r{-1, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Runs the built lanesiege with the given arguments and collects what it prints.
inline RunResult Lanesiege(const std::string& args) { return RunProgram(LANESIEGE_EXE, args); }
