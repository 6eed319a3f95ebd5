/*
 * Creates and completes operations; copies of a handle share one State, so marking one done shows
 * in all.
 */
#include "platform/Core/AsyncOperation.h"

AsyncOperation AsyncOperation::MakePending() {
    AsyncOperation operation;
    operation.state_ = std::make_shared<State>();
    return operation;
}

void AsyncOperation::MarkDone() const {
    if (state_) state_->done = true;
}
