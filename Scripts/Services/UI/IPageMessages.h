// IPageMessages: what a page's component answers when the page manager asks it to go. A page
// whose components implement none of it never agrees; the page manager then gives up on it
// after its time limit.
#pragma once

#include <functional>

class IPageMessages {
public:
    // Call `isFinished(true)` once the page may be hidden (at once, or after its own closing).
    virtual void OnUIDisabling(const std::function<void(bool)>& isFinished) = 0;

protected:
    ~IPageMessages() = default;
};
