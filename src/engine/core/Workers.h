#pragma once
#include <functional>
#include <vector>

namespace engine {

// Runs independent jobs side by side on up to maxThreads threads (the caller's among them) and
// returns when all are done. Where the platform has no threads (the browser build) they run one
// after another on the caller's thread.
void RunJobs(const std::vector<std::function<void()>>& jobs, unsigned maxThreads);

// Threads RunJobs may use here: the machine's cores, or 1 without threads.
unsigned WorkerThreads();

}  // namespace engine
