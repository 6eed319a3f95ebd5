#include "Views/ChallengeUIView.h"

#include "Views/ChallengeItemView.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<ChallengeUIView> registration("ChallengeUIView", 0, [](auto& t) {
    t.Field("challengeItemViews", &ChallengeUIView::challengeItemViews);
});
}  // namespace

void ChallengeUIView::CheckToShowNotification() {}
