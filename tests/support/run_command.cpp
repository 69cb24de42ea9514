/*
 * Runs a shell command with stdout read through a pipe and stderr sent to a temporary file, so
 * that neither stream has to wait for the other to be read.
 */
#include "support/run_command.h"

#include "support/temp_file.h"

#include <cstdio>
#include <sys/wait.h>

std::string shell_quoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text) {
        // Closes the quotes, adds an escaped quote and reopens them: it's becomes 'it'\''s'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

Run_result run_shell(const std::string& command)
{
    Temp_file err_file;
    Run_result result;
    FILE* pipe = popen((command + " 2>" + shell_quoted(err_file.path_string())).c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.out.append(buffer, n);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = read_whole_file(err_file.path());
    return result;
}
