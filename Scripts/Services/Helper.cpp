/*
 * Runs delayed callbacks, hands out cached wait objects and builds short number texts. Wait starts
 * the WaitCall coroutine on the caller's component, while the two wait getters fill static maps on
 * first request. FormatNumber picks a unit and leaves the digits to Scaled or Grouped, which work
 * on integers throughout.
 */
#include "Services/Helper.h"

#include "platform/Core/RunState.h"
#include "platform/Runtime/Engine.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Graphic.h"

namespace {
const RegisterComponent<Helper> registration("Helper", 0);

const RunStatics resets{Helper::WaitTimes, Helper::WaitRealTimes};

// Digits of `value` with `group` between every three, most significant first.
std::string Grouped(uint64_t value, char group) {
    std::string digits = std::to_string(value);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // No separator may lead, hence i > 0. 2500 gets its comma at i = 1, where 3 digits remain.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += group;
        out += digits[i];
    }
    return out;
}

// num / divisor with at most `decimals` decimals (trailing zeros dropped), for num >= 0.
// Integer arithmetic, so no double rounding and no locale.
std::string Scaled(int64_t num, int64_t divisor, int decimals) {
    int64_t power = 1;
    for (int i = 0; i < decimals; ++i) power *= 10;
    int64_t whole = num / divisor;
    // Half the divisor is added to round half up: 1234567 in millions with one decimal gives
    // (234567 * 10 + 500000) / 1000000 = 2, so "1.2".
    int64_t fraction = ((num % divisor) * power + divisor / 2) / divisor;
    // 1999 in thousands with two decimals rounds to fraction 100, which must carry to 2; otherwise
    // the padding count below would wrap below zero.
    if (fraction == power) {
        ++whole;
        fraction = 0;
    }
    std::string text = std::to_string(whole);
    if (fraction == 0) return text;
    std::string digits = std::to_string(fraction);
    // Restores leading zeros: 1050 leaves fraction 5, padded to "05", so it reads 1.05 and not
    // 1.5.
    digits.insert(0, static_cast<std::size_t>(decimals) - digits.size(), '0');
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    return text + '.' + digits;
}
}  // namespace

Coroutine Helper::Wait(Component* go, float delay, std::function<void()> callback,
                       bool ignoreTimescale) {
    return go->StartCoroutine(WaitCall(delay, std::move(callback), ignoreTimescale));
}

// Arguments are taken by value because the coroutine resumes after the caller's own may be gone.
// The callback must not be empty.
Routine Helper::WaitCall(float delay, std::function<void()> callback, bool ignoreTimescale) {
    if (ignoreTimescale)
        co_await WaitForSecondsRealtime(delay);
    else
        co_await WaitForSeconds(delay);
    callback();
}

const WaitForSeconds& Helper::GetWaitForSeconds(float delay) {
    auto it = WaitTimes.find(delay);
    // std::map keeps its nodes in place, so references handed out earlier survive later
    // insertions.
    if (it == WaitTimes.end()) it = WaitTimes.emplace(delay, WaitForSeconds(delay)).first;
    return it->second;
}

const WaitForSecondsRealtime& Helper::GetWaitForSecondsRealtime(float delay) {
    auto it = WaitRealTimes.find(delay);
    if (it == WaitRealTimes.end())
        it = WaitRealTimes.emplace(delay, WaitForSecondsRealtime(delay)).first;
    return it->second;
}

std::string Helper::FormatNumber(int64_t num) {
    // Units are tested from the largest down; negative numbers fail all of these tests and are
    // written out in full.
    if (num >= 1'000'000) return Scaled(num, 1'000'000, 1) + "M";
    if (num >= 100'000) return Scaled(num, 1'000, 1) + "K";
    if (num >= 1'000) return Scaled(num, 1'000, 2) + "K";
    if (num >= 0) return Grouped(static_cast<uint64_t>(num), ',');
    // Magnitude through unsigned arithmetic so that the most negative value works too.
    return "-" + Grouped(0 - static_cast<uint64_t>(num), ',');
}

std::string Helper::CountFromOne(int32_t count) {
    return std::to_string(static_cast<int64_t>(count) + 1);
}

float Helper::Remap(float value, float from1, float to1, float from2, float to2) {
    // from1 and to1 must differ, or this divides by zero.
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

void Helper::SetActive(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void Helper::SetText(const Ref<Text>& label, const std::string& text) {
    if (label) label->text = text;
}
