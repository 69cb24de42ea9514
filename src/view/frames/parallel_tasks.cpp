/*
 * Shares out task numbers through one atomic counter, so no index is run twice and a quick thread
 * simply takes more of them.
 */
#include "view/frames/parallel_tasks.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

void run_in_parallel(int threads, std::size_t count, const std::function<void(std::size_t)>& task)
{
    std::atomic<std::size_t> next{0};
    std::mutex failure_mutex;
    std::exception_ptr failure;
    const auto work = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            try {
                task(i);
            } catch (...) {
                // A failure does not stop the loop: the remaining tasks still run, and later
                // exceptions are dropped.
                const std::lock_guard lock(failure_mutex);
                if (!failure)
                    failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> helpers;
    // Starts at 1 because the calling thread works too; there are never more threads than tasks.
    for (int t = 1; t < threads && static_cast<std::size_t>(t) < count; ++t)
        helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers)
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
}

int hardware_threads()
{
    return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}
