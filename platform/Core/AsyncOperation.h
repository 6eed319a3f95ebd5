// AsyncOperation: the handle of work the engine finishes over later frames (a navigation-mesh
// rebuild). A routine waits for one with a predicate on isDone():
//     auto done = [this] { return m_Operation.isDone(); };
//     co_await WaitUntil(done);
#pragma once

#include <memory>

class AsyncOperation {
public:
    // An empty operation: there is nothing to wait for, so it reads as done.
    AsyncOperation() = default;

    // True once the engine has finished the work, set on the engine thread at a fixed place of
    // the frame (the module that runs the work says where), so every reader in one frame agrees.
    bool isDone() const { return !state_ || state_->done; }
    // 0 until done, then 1.
    float progress() const { return isDone() ? 1.0f : 0.0f; }
    // False for an empty operation.
    explicit operator bool() const { return state_ != nullptr; }

    // For the module that runs the work: a new pending operation, and marking it done.
    static AsyncOperation MakePending();
    void MarkDone() const;

private:
    struct State {
        bool done = false;
    };
    std::shared_ptr<State> state_;
};
