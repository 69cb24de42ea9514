#pragma once

#include <string>

// What a finished command left: its exit status (-1 when it did not exit
// normally) and both output streams.
struct Run_result {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs a command line through the shell, capturing stdout and stderr.
Run_result run_shell(const std::string& command);

// The text in single quotes, for a shell command line.
std::string shell_quoted(const std::string& text);
