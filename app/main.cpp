#include <cstdio>

#include "app/CommandLine.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
    CommandLine cl;
    if (auto error = CommandLine::Parse(argc, argv, cl)) {
        std::fprintf(stderr, "%s\n", error->c_str());
        return 2;
    }
    if (cl.help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    return cl.headless ? RunHeadless(cl) : RunWindow(cl);
}
