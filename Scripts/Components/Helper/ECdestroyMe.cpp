/*
 * OnEnable zeroes the count that Update builds from frame times, so a `timer` value loaded from
 * scene data is overwritten at each enabling.
 */
#include "Components/Helper/ECdestroyMe.h"

#include "platform/Core/Time.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<ECdestroyMe> registration("ECdestroyMe", 0, [](auto& t) {
    t.Field("timer", &ECdestroyMe::timer);
    t.Field("deathtimer", &ECdestroyMe::deathtimer);
});
}

void ECdestroyMe::OnEnable() {
    timer = 0;
}

void ECdestroyMe::Update() {
    timer += Time::deltaTime();
    if (timer >= deathtimer) gameObject()->SetActive(false);
}
