#pragma once

#include <optional>

#include "app/CommandLine.h"

// The command line of this start: the arguments after the program's name, relative paths taken
// from the working directory. A path that is not there makes the line an Error naming it.
CommandLine ReadCommandLine(int argc, char** argv);

// Prints what a start that ends at once prints (the help, the version, or the error on standard
// error) and gives its exit code; none for a start that runs.
std::optional<int> EndAtOnce(const CommandLine& line);
