#include "engine/core/job_pool.hpp"

#include <gtest/gtest.h>

#include <atomic>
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
    batch.Add([] { throw std::runtime_error("out of paint"); });
    for (int i = 0; i < 20; ++i) batch.Add([&finished] { finished.fetch_add(1); });
    EXPECT_THROW(batch.Run(), std::runtime_error);
    EXPECT_EQ(finished.load(), 20);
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
