#pragma once
// A batch of independent jobs run on every core for a short burst of work (start-up content).
// Each job writes only its own result; the caller reads the results after Run, in whatever fixed
// order it chose, so the outcome never depends on which thread ran what or when.
//
// The jobs go to one pool of threads shared by every batch, started on first use. A batch
// started from inside a job (a music track splitting its mix) is served before the jobs of the
// batches that were waiting when it started, so the work on the longest chain is never queued
// behind the rest; and no batch adds threads of its own, so nested batches never put more
// threads on the cores than the pool has (JobWorkers() less the caller: the most yet asked for).
//
// The browser build has no threads: there, and whenever one worker is asked for, the jobs run
// one after another on the calling thread, in the order they were added.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

namespace detail {
struct BatchState;
}

class JobBatch {
public:
    JobBatch();
    ~JobBatch();  // waits for a started batch (a failure then goes unreported)
    JobBatch(const JobBatch&) = delete;
    JobBatch& operator=(const JobBatch&) = delete;

    /// Adds a job. Jobs start in the order added, so add the longest first.
    void Add(std::function<void()> job) { jobs_.push_back(std::move(job)); }
    std::size_t Size() const { return jobs_.size(); }
    /// Runs every job once and returns when all have finished; the caller's thread works too.
    /// If jobs throw, the first exception is rethrown here after every job has finished.
    void Run() {
        Start();
        Wait();
    }
    /// Hands the jobs to the pool's threads and returns at once, so the caller can do other
    /// work meanwhile (on one worker: nothing happens until Wait).
    void Start();
    /// Works on the jobs no thread has taken yet, then waits for the others; as Run.
    void Wait();

private:
    std::vector<std::function<void()>> jobs_;
    std::unique_ptr<detail::BatchState> state_;
};

/// Runs `body(from, to)` over [0, count) cut into consecutive ranges of at least `minRange`
/// (a few per worker at most, one without threads), as one batch; returns when every range is done. Each range is
/// worked by one thread from its start to its end, so a body that writes only inside its own
/// range gives the same result however the ranges are spread.
void ForEachRange(std::size_t count, std::size_t minRange, const std::function<void(std::size_t, std::size_t)>& body);

/// Threads a batch may use, the caller's included: the machine's cores up to a small cap, 1 on
/// a build without threads, or what SA_JOBS in the environment says (SA_JOBS=1: serial).
int JobWorkers();
/// Overrides the count (tests, benchmarks); 0 goes back to the automatic choice.
void SetJobWorkers(int workers);

}  // namespace engine
