#include "Views/UIViews/UIPurchase.h"

#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<UIPurchase> registration("UIPurchase", 0);
}  // namespace

void UIPurchase::Awake() {
    Instance.Claim(this);
}
