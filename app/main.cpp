/*
 * Parses the command line and hands over to the headless or windowed runner, whose result becomes
 * the exit code; a parse error gives 2.
 */
#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
    CommandLine cl;
    std::string error;
    if (!CommandLine::Parse(argc, argv, cl, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (cl.help) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    return cl.headless ? RunHeadless(cl) : RunWindow(cl);
}
