#include "engine/core/job_pool.hpp"

#include <algorithm>
#include <atomic>
#include <cstdlib>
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
// Past this the start-up jobs run out of parallel work and extra threads only cost their creation.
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

void JobBatch::Run() {
    const int workers = std::min(JobWorkers(), static_cast<int>(jobs_.size()));
    if (workers <= 1) {
        for (auto& job : jobs_) job();
        jobs_.clear();
        return;
    }
#if SA_JOBS_HAVE_THREADS
    std::atomic<std::size_t> next{0};
    std::mutex failureMutex;
    std::exception_ptr failure;
    auto work = [&] {
        for (std::size_t i = next.fetch_add(1); i < jobs_.size(); i = next.fetch_add(1)) {
            try {
                jobs_[i]();
            } catch (...) {
                std::lock_guard<std::mutex> lock(failureMutex);
                if (!failure) failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(workers - 1));
    for (int i = 1; i < workers; ++i) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no thread to be had: the ones running (the caller at least) finish the batch
        }
    }
    work();
    for (std::thread& t : helpers) t.join();
    jobs_.clear();
    if (failure) std::rethrow_exception(failure);
#endif
}

}  // namespace engine
