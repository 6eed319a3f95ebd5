/*
 * Delayed calls wait in one shared list that After fills and a BeforeUpdate frame system drains.
 * RunDue first moves the due entries out of the list, then sorts and calls them, so a callback can
 * call After or Cancel without upsetting the loop over the list.
 */
#include "platform/Services/SdkTimers.h"

#include <algorithm>
#include <vector>

#include "platform/Core/FrameSystems.h"
#include "platform/Core/Log.h"
#include "platform/Core/RunState.h"
#include "platform/Core/Time.h"

namespace {

struct Timer {
    SdkTimers::Id id;
    double due;
    int scheduledFrame;
    std::function<void()> call;
};

std::vector<Timer>& timers() {
    static std::vector<Timer> list;
    return list;
}
SdkTimers::Id nextId = 1;

void RunDue() {
    const double now = Time::realtimeAsDouble();
    const int frame = Time::frameCount();
    std::vector<Timer> due;
    auto& list = timers();
    for (auto it = list.begin(); it != list.end();) {
        // A zero delay still waits for a later frame: a call scheduled in frame 7 runs in frame 8
        // at the earliest. The 1e-9 keeps a rounding error from costing one more frame.
        if (it->scheduledFrame < frame && it->due <= now + 1e-9) {
            due.push_back(std::move(*it));
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
        return a.due != b.due ? a.due < b.due : a.id < b.id;
    });
    for (Timer& t : due) {
        // A std::exception ends only its own callback; the rest of the batch still runs.
        try {
            t.call();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("an SDK callback failed: ") + e.what());
        }
    }
}

const bool registered = [] {
    platform::RegisterFrameSystem(FramePhase::BeforeUpdate, RunDue);
    platform::RegisterRunReset([] {
        timers().clear();
        nextId = 1;
    });
    return true;
}();

}  // namespace

SdkTimers::Id SdkTimers::After(double seconds, std::function<void()> call) {
    const Id id = nextId++;
    timers().push_back({id, Time::realtimeAsDouble() + std::max(0.0, seconds), Time::frameCount(),
                        std::move(call)});
    return id;
}

void SdkTimers::Cancel(Id id) {
    std::erase_if(timers(), [id](const Timer& t) { return t.id == id; });
}

int SdkTimers::pending() {
    return static_cast<int>(timers().size());
}
