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

// Past this the start-up jobs run out of parallel work and extra threads only cost their creation.
constexpr int kMaxWorkers = 8;
std::atomic<int> overrideWorkers{0};

int AutomaticWorkers() {
#if SA_JOBS_HAVE_THREADS
    if (const char* env = std::getenv("SA_JOBS"); env && *env) {
        const int asked = std::atoi(env);
        if (asked >= 1) return std::min(asked, kMaxWorkers);
    }
    const unsigned cores = std::thread::hardware_concurrency();  // 0 when unknown
    return std::clamp(static_cast<int>(cores), 1, kMaxWorkers);
#else
    return 1;
#endif
}

}  // namespace

int JobWorkers() {
    const int forced = overrideWorkers.load(std::memory_order_relaxed);
#if SA_JOBS_HAVE_THREADS
    if (forced > 0) return std::min(forced, kMaxWorkers);
#else
    (void)forced;
#endif
    return AutomaticWorkers();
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
