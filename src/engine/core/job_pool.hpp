#pragma once
// A batch of independent jobs run on every core for a short burst of work (start-up content).
// Each job writes only its own result; the caller reads the results after Run, in whatever fixed
// order it chose, so the outcome never depends on which thread ran what or when.
//
// The browser build has no threads: there, and whenever one worker is asked for, the jobs run
// one after another on the calling thread, in the order they were added.
#include <cstddef>
#include <functional>
#include <vector>

namespace engine {

class JobBatch {
public:
    /// Adds a job. Jobs start in the order added, so add the longest first.
    void Add(std::function<void()> job) { jobs_.push_back(std::move(job)); }
    std::size_t Size() const { return jobs_.size(); }
    /// Runs every job once and returns when all have finished; the caller's thread works too.
    /// If jobs throw, the first exception is rethrown here after every worker has stopped.
    void Run();

private:
    std::vector<std::function<void()>> jobs_;
};

/// Threads a batch may use, the caller's included: the machine's cores up to a small cap, 1 on
/// a build without threads, or what SA_JOBS in the environment says (SA_JOBS=1: serial).
int JobWorkers();
/// Overrides the count (tests, benchmarks); 0 goes back to the automatic choice.
void SetJobWorkers(int workers);

}  // namespace engine
