#include "engine/core/job_pool.hpp"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define SA_JOBS_HAVE_THREADS 0
#else
#define SA_JOBS_HAVE_THREADS 1
#include <thread>
#endif

namespace engine {
namespace {

std::atomic<int> overrideWorkers{0};

#if SA_JOBS_HAVE_THREADS
// Past this the start-up jobs run out of parallel work and extra threads only take the cores
// from the rest of the machine.
constexpr int kMaxWorkers = 8;

int AutomaticWorkers() {
    if (const char* env = std::getenv("SA_JOBS"); env && *env) {
        const int asked = std::atoi(env);
        if (asked >= 1) return std::min(asked, kMaxWorkers);
    }
    const unsigned cores = std::thread::hardware_concurrency();  // 0 when unknown
    return std::clamp(static_cast<int>(cores), 1, kMaxWorkers);
}
#endif

}  // namespace

int JobWorkers() {
#if SA_JOBS_HAVE_THREADS
    const int forced = overrideWorkers.load(std::memory_order_relaxed);
    return forced > 0 ? std::min(forced, kMaxWorkers) : AutomaticWorkers();
#else
    return 1;
#endif
}

void SetJobWorkers(int workers) { overrideWorkers.store(std::max(workers, 0), std::memory_order_relaxed); }

namespace detail {

struct BatchState {
    explicit BatchState(std::vector<std::function<void()>>&& j) : jobs(std::move(j)) {}
    std::vector<std::function<void()>> jobs;
    std::size_t next = 0;  // the first job no thread has taken; guarded by the pool's mutex
    std::mutex mutex;      // guards the rest
    std::condition_variable allDone;
    std::size_t finished = 0;
    std::exception_ptr failure;
};

}  // namespace detail

namespace {

#if SA_JOBS_HAVE_THREADS
void Execute(detail::BatchState& batch, std::size_t index) {
    std::exception_ptr failed;
    try {
        batch.jobs[index]();
    } catch (...) {
        failed = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(batch.mutex);
    if (failed && !batch.failure) batch.failure = failed;
    // Told under the lock: once the waiter sees the count complete it may free the batch.
    if (++batch.finished == batch.jobs.size()) batch.allDone.notify_all();
}

// The threads every batch shares, parked when there is no work. Batches with jobs not yet taken
// stand in a stack: a thread takes the next job of the newest one, so a batch started inside a
// job is served before older ones.
class Pool {
public:
    static Pool& Instance() {
        static Pool pool;
        return pool;
    }
    ~Pool() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    void Open(detail::BatchState* batch, int workers) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            open_.push_back(batch);
            while (static_cast<int>(threads_.size()) < workers - 1) {
                try {
                    threads_.emplace_back([this] { Work(); });
                } catch (const std::system_error&) {
                    break;  // no thread to be had: the ones running (the caller at least) finish the batch
                }
            }
        }
        wake_.notify_all();
    }

    /// The next job of `batch` no thread has taken, for the batch's own caller.
    bool Claim(detail::BatchState* batch, std::size_t& index) {
        std::lock_guard<std::mutex> lock(mutex_);
        return TakeFrom(batch, index);
    }

private:
    bool TakeFrom(detail::BatchState* batch, std::size_t& index) {
        if (batch->next >= batch->jobs.size()) return false;
        index = batch->next++;
        if (batch->next == batch->jobs.size()) open_.erase(std::find(open_.begin(), open_.end(), batch));
        return true;
    }

    void Work() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !open_.empty(); });
            if (open_.empty()) return;  // stopping, with nothing left to do
            detail::BatchState* batch = open_.back();
            std::size_t index = 0;
            TakeFrom(batch, index);
            lock.unlock();
            Execute(*batch, index);
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<detail::BatchState*> open_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};
#endif

}  // namespace

JobBatch::JobBatch() = default;

JobBatch::~JobBatch() {
    if (!state_) return;
    try {
        Wait();
    } catch (...) {
        // A destructor cannot report it; Wait is where a caller hears of failures.
    }
}

void JobBatch::Start() {
#if SA_JOBS_HAVE_THREADS
    if (state_ || jobs_.size() < 2) return;
    const int workers = JobWorkers();
    if (workers <= 1) return;
    state_ = std::make_unique<detail::BatchState>(std::move(jobs_));
    jobs_.clear();
    Pool::Instance().Open(state_.get(), workers);
#endif
}

void JobBatch::Wait() {
    if (!state_) {
        // Serial: in the order added, on this thread.
        std::vector<std::function<void()>> jobs = std::move(jobs_);
        jobs_.clear();
        for (auto& job : jobs) job();
        return;
    }
#if SA_JOBS_HAVE_THREADS
    const std::unique_ptr<detail::BatchState> state = std::move(state_);
    for (std::size_t index = 0; Pool::Instance().Claim(state.get(), index);) Execute(*state, index);
    std::unique_lock<std::mutex> lock(state->mutex);
    state->allDone.wait(lock, [&] { return state->finished == state->jobs.size(); });
    if (state->failure) std::rethrow_exception(state->failure);
#endif
}

constexpr int kRangesPerWorker = 4;

void ForEachRange(std::size_t count, std::size_t minRange, const std::function<void(std::size_t, std::size_t)>& body) {
    if (count == 0) return;
    const std::size_t most = std::max<std::size_t>(count / std::max<std::size_t>(minRange, 1), 1);
    const int workers = JobWorkers();
    // A few ranges per thread: on a busy machine a thread is sometimes set aside mid-range, and the
    // others then take the ranges left instead of waiting for it.
    const std::size_t ranges = std::min(static_cast<std::size_t>(workers > 1 ? workers * kRangesPerWorker : 1), most);
    if (ranges <= 1) {
        body(0, count);
        return;
    }
    JobBatch batch;
    for (std::size_t r = 0; r < ranges; ++r) {
        const std::size_t from = count * r / ranges, to = count * (r + 1) / ranges;
        batch.Add([&body, from, to] { body(from, to); });
    }
    batch.Run();
}

}  // namespace engine
