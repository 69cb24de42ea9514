/*
 * The basic options for reporting on drawings and for writing one out, with every switch off
 * unless set.
 */
#pragma once

#include <string>
#include <vector>

struct Info_options {
    std::vector<std::string> files;
    bool json = false;
    bool strict = false;
};

struct Convert_options {
    std::vector<std::string> files;
    std::string output;
    bool strict = false;
};

// Each returns the process's exit status.
int run_info(const Info_options& options);
int run_convert(const Convert_options& options);
