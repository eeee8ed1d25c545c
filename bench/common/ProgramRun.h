#pragma once

#include <string>
#include <vector>

// What a whole run of a program cost: its processor time (user and system) and the peak
// resident memory of it and the children it waited for.
struct ProgramUsage {
    double seconds = 0;
    double peakMB = 0;
};

// Runs the program (args[0] is its path) to its end; false when it did not start or did not
// end with status 0.
bool RunProgram(std::vector<std::string> args, ProgramUsage* usage);
