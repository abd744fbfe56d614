#pragma once
#include "app/CommandLine.h"

// Each returns the process exit code.
int RunHeadless(const CommandLine& cl);
int RunWindow(const CommandLine& cl);
