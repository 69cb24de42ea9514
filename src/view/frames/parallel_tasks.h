#pragma once

#include <cstddef>
#include <functional>

// Runs task(0) ... task(count - 1) on up to `threads` threads, the calling
// one among them, each taking the next task as it finishes one. The first
// exception a task throws is thrown again here once all have stopped.
void run_in_parallel(int threads, std::size_t count, const std::function<void(std::size_t)>& task);

// The threads this machine runs at once (at least 1).
int hardware_threads();
