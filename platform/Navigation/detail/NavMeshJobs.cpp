#include "platform/Navigation/detail/NavMeshJobs.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Core/FrameSystems.h"
#include "platform/Core/Log.h"
#include "platform/Core/RunState.h"
#include "platform/Navigation/NavMeshData.h"
#include "platform/Navigation/detail/NavMeshTile.h"

namespace platform::detail {
namespace {
// What a worker reads and writes. It holds no scene object and no NavMeshData: the data is
// reached only on the engine thread, through the weak handle of the job.
struct Work {
    std::shared_ptr<const NavBuildInputs> inputs;
    uint64_t generation = 0;
    std::shared_ptr<const std::atomic<uint64_t>> latest;  // the data's generation
    std::unique_ptr<NavMeshTile> result;
    std::string error;
    bool skipped = false;  // superseded before it began: nothing was built
    std::atomic<bool> finished{false};
};

struct Job {
    std::shared_ptr<Work> work;
    std::weak_ptr<NavMeshData> data;
    AsyncOperation operation;
    std::jthread thread;  // joined when the job is dropped
};

std::mutex holdMutex;
std::condition_variable holdChanged;
bool held = false;

// At exit a held worker is let go before it is joined.
struct Workers {
    std::vector<Job> jobs;
    ~Workers() {
        NavMeshJobs::Hold(false);
        jobs.clear();
    }
};

std::vector<Job>& Jobs() {
    static Workers workers;
    return workers.jobs;
}

void WaitWhileHeld() {
    std::unique_lock lock(holdMutex);
    holdChanged.wait(lock, [] { return !held; });
}

// Builds run to the end on a worker since the run began.
std::atomic<int> workerBuildCount{0};

const bool hooks = [] {
    RegisterFrameSystem(FramePhase::BeforeUpdate, [] { NavMeshJobs::HandOver(); });
    RegisterRunReset([] {
        NavMeshJobs::Hold(false);
        NavMeshJobs::JoinAll();
        workerBuildCount = 0;
    });
    return true;
}();

// A builder that rebuilds every frame would repeat the same failure every frame: it is logged
// when it first comes, and again only after a build has succeeded or another failure came.
std::string lastFailure;
const RunStatics resets{lastFailure};

void LogFailure(const std::string& error) {
    if (error == lastFailure) return;
    lastFailure = error;
    Debug::LogError("NavMeshBuilder: the navigation mesh was not built: " + error);
}
}  // namespace

bool NavMeshJobs::BuildNow(NavMeshData& data, NavGeometry geometry,
                           const NavMeshBuildSettings& settings, const Bounds& box) {
    data.generation_->fetch_add(1, std::memory_order_relaxed);
    data.inputs_.reset();
    std::string error;
    std::unique_ptr<NavMeshTile> tile = NavMeshTile::Build(geometry, settings, box, &error);
    if (!tile) {
        LogFailure(error);
        return false;
    }
    data.tile_ = std::move(tile);
    data.inputs_ =
        std::make_shared<const NavBuildInputs>(NavBuildInputs{std::move(geometry), settings, box});
    lastFailure.clear();
    return true;
}

AsyncOperation NavMeshJobs::Start(const std::shared_ptr<NavMeshData>& data, NavGeometry geometry,
                                  const NavMeshBuildSettings& settings, const Bounds& box) {
    auto inputs =
        std::make_shared<const NavBuildInputs>(NavBuildInputs{std::move(geometry), settings, box});
    if (data->inputs_ && *data->inputs_ == *inputs) {
        const uint64_t latest = data->generation_->load(std::memory_order_relaxed);
        for (const Job& job : Jobs())
            if (job.work->generation == latest && job.data.lock() == data) return job.operation;
        AsyncOperation served = AsyncOperation::MakePending();
        served.MarkDone();
        return served;
    }
    data->inputs_ = inputs;
    auto work = std::make_shared<Work>();
    work->inputs = std::move(inputs);
    work->generation = data->generation_->fetch_add(1, std::memory_order_relaxed) + 1;
    work->latest = data->generation_;
    Job job;
    job.work = work;
    job.data = data;
    job.operation = AsyncOperation::MakePending();
    job.thread = std::jthread([work] {
        WaitWhileHeld();
        // A builder asking every frame starts a build each frame: only the latest is worth the
        // time, since an older result would be dropped at the hand-over anyway.
        if (work->latest->load(std::memory_order_relaxed) == work->generation) {
            const NavBuildInputs& in = *work->inputs;
            work->result = NavMeshTile::Build(in.geometry, in.settings, in.box, &work->error);
            workerBuildCount.fetch_add(1, std::memory_order_relaxed);
        } else {
            work->skipped = true;
        }
        work->finished.store(true, std::memory_order_release);
    });
    AsyncOperation operation = job.operation;
    Jobs().push_back(std::move(job));
    return operation;
}

int NavMeshJobs::workerBuilds() {
    return workerBuildCount.load(std::memory_order_relaxed);
}

int NavMeshJobs::pending() {
    return static_cast<int>(Jobs().size());
}

void NavMeshJobs::Hold(bool hold) {
    {
        std::lock_guard lock(holdMutex);
        held = hold;
    }
    holdChanged.notify_all();
}

void NavMeshJobs::JoinAll() {
    // Dropping a job joins its worker.
    Jobs().clear();
}

void NavMeshJobs::HandOver() {
    std::vector<Job>& jobs = Jobs();
    std::vector<Job> finished;
    for (auto it = jobs.begin(); it != jobs.end();) {
        if (it->work->finished.load(std::memory_order_acquire)) {
            finished.push_back(std::move(*it));
            it = jobs.erase(it);
        } else {
            ++it;
        }
    }
    for (Job& job : finished) {
        job.thread.join();
        Work& work = *job.work;
        std::shared_ptr<NavMeshData> data = job.data.lock();
        if (work.skipped) {
            // superseded: neither a success nor a failure
        } else if (!work.result) {
            LogFailure(work.error);
            // The same inputs are worth another try once asked again.
            if (data && data->generation_->load(std::memory_order_relaxed) == work.generation)
                data->inputs_.reset();
        } else {
            lastFailure.clear();
            if (data && data->generation_->load(std::memory_order_relaxed) == work.generation)
                data->tile_ = std::move(work.result);
        }
        job.operation.MarkDone();
    }
}
}  // namespace platform::detail
