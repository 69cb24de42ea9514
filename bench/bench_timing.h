#pragma once

// Clocks, medians and the picture the benchmarks share.

#include <QElapsedTimer>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

// The processor time of the calling thread: a paint that runs on it alone is
// disturbed far less by other work on the machine than the wall time.
inline double thread_cpu_ms()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

inline double elapsed_ms(const QElapsedTimer& clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// The middle of some repeats; 0 for none.
inline double median(std::vector<double> times)
{
    if (times.empty())
        return 0;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The repeats asked for by the optional argument after the file (at least
// one), or `fallback`.
inline int repeats_argument(int argc, char* argv[], int fallback)
{
    return argc >= 3 ? std::max(1, std::atoi(argv[2])) : fallback;
}

// Every benchmark paints a picture of this size, fitted with this margin as
// `render` fits a drawing.
constexpr int bench_picture_width = 1600;
constexpr int bench_picture_height = 1000;
constexpr int bench_fit_margin = 20;
