// UIPage: a page's messenger: it tells the page's components that the page started and asks
// them whether the page may go.
#pragma once

#include <functional>

#include "platform/Core/Component.h"

class UIPage : public Component {
public:
    // Asks every component of the page that answers (IPageMessages) to call `isFinished` once the
    // page may be hidden. A page without such a component never calls it.
    void Hide(const std::function<void(bool)>& isFinished);

protected:
    // Sends "OnUIEnable" to the page's components; none has to answer.
    void Start() override;
};
