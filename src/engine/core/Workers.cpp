/*
 * Threads draw job numbers from one shared counter until the list is used up, so a long job holds
 * up only its own thread.
 */
#include "engine/core/Workers.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace engine {

unsigned WorkerThreads() {
#ifdef __EMSCRIPTEN__
    return 1;
#else
    return std::max(1u, std::thread::hardware_concurrency());
#endif
}

void RunJobs(const std::vector<std::function<void()>>& jobs, unsigned maxThreads) {
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next++) < jobs.size();) jobs[i]();
    };
    const unsigned threads = std::clamp(std::min(WorkerThreads(), maxThreads), 1u, 64u);
    std::vector<std::thread> pool;
    // Counting from 1 leaves a share for the caller: 3 jobs with 8 threads allowed start 2.
    for (unsigned t = 1; t < threads && t < jobs.size(); ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
}

}  // namespace engine
