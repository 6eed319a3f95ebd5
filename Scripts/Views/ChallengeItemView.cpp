#include "Views/ChallengeItemView.h"

#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<ChallengeItemView> registration("ChallengeItemView", 0, [](auto& t) {
    t.Field("index", &ChallengeItemView::index);
    t.Field("reward", &ChallengeItemView::reward);
});
}  // namespace
