/*
 * Checks that batches of jobs run completely with one or several workers, when a job throws, when
 * jobs start batches of their own, and when a batch is started without being waited for. It also
 * checks how an index range is split among workers. The worker count is shared by the whole
 * process, so tests set the count they need and the fixture resets it afterwards. Results are
 * gathered in atomics, or under a lock, because jobs may run at the same time.
 */
#include "engine/core/job_pool.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

class JobBatchTest : public ::testing::Test {
protected:
    void TearDown() override { SetJobWorkers(0); }
};

TEST_F(JobBatchTest, EveryJobRunsExactlyOnceOnAnyWorkerCount) {
    for (int workers : {1, 2, 8}) {
        SCOPED_TRACE(workers);
        SetJobWorkers(workers);
        // Sized once and never grown, so the references the jobs hold to its elements stay valid.
        std::vector<std::atomic<int>> runs(100);
        JobBatch batch;
        for (auto& r : runs) batch.Add([&r] { r.fetch_add(1); });
        batch.Run();
        for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i].load(), 1) << i;
        EXPECT_EQ(batch.Size(), 0u) << "a batch is spent by its run";
    }
}

TEST_F(JobBatchTest, OneWorkerRunsTheJobsInOrderOnTheCallingThread) {
    SetJobWorkers(1);
    EXPECT_EQ(JobWorkers(), 1);
    // Needs no lock because a single worker runs every job on this thread; with more workers these
    // push_backs would race.
    std::vector<int> order;
    JobBatch batch;
    for (int i = 0; i < 5; ++i) batch.Add([&order, i] { order.push_back(i); });
    batch.Run();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(JobBatchTest, AFailingJobIsReportedAfterTheOthersFinished) {
    SetJobWorkers(4);
    std::atomic<int> finished{0};
    JobBatch batch;
    // Added first, so the test fails if an exception makes the batch drop the jobs queued behind
    // it. Run rethrows on the calling thread, and only after all 20 others have counted.
    batch.Add([] { throw std::runtime_error("out of paint"); });
    for (int i = 0; i < 20; ++i) batch.Add([&finished] { finished.fetch_add(1); });
    EXPECT_THROW(batch.Run(), std::runtime_error);
    EXPECT_EQ(finished.load(), 20);
}

TEST_F(JobBatchTest, BatchesInsideJobsAllFinish) {
    // Every outer job waits on a batch of its own while the pool's threads are all busy with
    // outer jobs: the inner jobs must still be served, by the waiting job's thread if need be.
    for (int workers : {2, 8}) {
        SCOPED_TRACE(workers);
        SetJobWorkers(workers);
        std::atomic<int> inner{0};
        JobBatch outer;
        for (int i = 0; i < 16; ++i)
            outer.Add([&inner] {
                JobBatch nested;
                for (int k = 0; k < 10; ++k) nested.Add([&inner] { inner.fetch_add(1); });
                nested.Run();
            });
        outer.Run();
        // 16 outer jobs with 10 inner ones each make 160.
        EXPECT_EQ(inner.load(), 160);
    }
}

TEST_F(JobBatchTest, AStartedBatchIsFinishedByWaitOrByItsEnd) {
    SetJobWorkers(4);
    // Declared outside the block so that it outlives the batch, whose destructor may still be
    // running jobs that count into it.
    std::atomic<int> done{0};
    {
        JobBatch batch;
        for (int i = 0; i < 50; ++i) batch.Add([&done] { done.fetch_add(1); });
        batch.Start();
        batch.Wait();
        EXPECT_EQ(done.load(), 50);
        // The same batch is filled again after Wait, so a finished batch can be reused.
        for (int i = 0; i < 50; ++i) batch.Add([&done] { done.fetch_add(1); });
        batch.Start();  // never waited for: the batch's end waits
    }
    EXPECT_EQ(done.load(), 100);
}

TEST_F(JobBatchTest, RangesCoverEveryIndexOnceInOrderedPieces) {
    struct Case {
        std::size_t count, minRange;
        int workers;
        // Compared for equality below. For example, 100000 by 10 on 2 workers gives 8 ranges, four
        // per worker, while 1000 by 400 gives 2, since three would be shorter than 400. One worker
        // gets a single range, and a count of 0 gets none.
        std::size_t mostRanges;
    };
    // A few ranges per worker, none shorter than asked (but for a count shorter than that).
    const Case cases[] = {{1000, 100, 8, 10}, {100000, 10, 2, 8}, {1000, 400, 8, 2}, {1000, 5000, 8, 1},
                          {7, 1, 3, 7},       {1000, 1, 1, 1},     {0, 1, 8, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " by " << c.minRange << " on " << c.workers);
        SetJobWorkers(c.workers);
        std::vector<std::atomic<int>> seen(c.count);
        std::mutex mutex;
        std::vector<std::pair<std::size_t, std::size_t>> ranges;
        ForEachRange(c.count, c.minRange, [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i) seen[i].fetch_add(1);
            // The counters are atomic but the vector is not, and several workers may report their
            // ranges at once.
            std::lock_guard<std::mutex> lock(mutex);
            ranges.emplace_back(from, to);
        });
        for (std::size_t i = 0; i < c.count; ++i) ASSERT_EQ(seen[i].load(), 1) << i;
        EXPECT_EQ(ranges.size(), c.mostRanges);
        // The smaller of the two, because 1000 indexes with a minimum of 5000 still make one
        // range, of length 1000.
        for (const auto& [from, to] : ranges)
            EXPECT_TRUE(to - from >= std::min(c.minRange, c.count)) << from << ".." << to;
    }
}

TEST_F(JobBatchTest, WorkerCountStaysWithinItsBounds) {
    SetJobWorkers(1000);
    EXPECT_GE(JobWorkers(), 1);
    EXPECT_LE(JobWorkers(), 8);
    SetJobWorkers(-3);  // back to automatic
    EXPECT_GE(JobWorkers(), 1);
}

}  // namespace
}  // namespace engine
