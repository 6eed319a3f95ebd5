/*
 * Keeps one table of 32 layer names for the whole process and turns names into mask bits and back.
 * The table gets its built-in names during static initialisation; two registered hooks later put
 * them back on a run reset and read the project's layers.json at startup. Project entries go
 * through SetLayerName like those of other callers, and both GetMask and the JSON reader look
 * names up with NameToLayer. Names matter only while a mask is being built: afterwards it is plain
 * bits, and renaming a layer does not change it.
 */
#include "platform/Physics/LayerMask.h"

#include <array>

#include "platform/Core/AssetsDir.h"
#include "platform/Core/FrameSystems.h"
#include "platform/Core/Log.h"
#include "platform/Core/RunState.h"
#include "platform/Files/SafeFile.h"
#include "platform/Scene/Serialization.h"

namespace {

// A function-local static is built on first use, so the table exists even when a static
// initialiser, such as the one below, asks for it.
std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names;
    return names;
}

void ResetNames() {
    auto& names = Names();
    // Clearing first drops names set during an earlier run, including those in slots without a
    // default such as 3.
    names.fill("");
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
}

// The project's own layer names: Assets/layers.json, {"8": "Pin", "9": "Slot", ...}.
void ReadProjectNames() {
    const std::filesystem::path file = platform::AssetsDir() / "layers.json";
    std::string text, error;
    switch (platform::SafeFile::Read(file, platform::SafeFile::kMaxDataFileBytes, text, error)) {
        case platform::SafeFile::ReadResult::Missing:
            return;
        case platform::SafeFile::ReadResult::Failed:
            Debug::LogError("layer names " + error);
            return;
        case platform::SafeFile::ReadResult::Read:
            break;
    }
    try {
        nlohmann::json data = nlohmann::json::parse(text);
        if (!data.is_object()) throw std::runtime_error("expected {\"8\": \"Name\", ...}");
        for (auto& [key, value] : data.items()) {
            size_t used = 0;
            int layer = std::stoi(key, &used);
            // stoi stops at the first character it can't use, so "8a" gives 8 with used = 1 and is
            // refused because the key has 2 characters. A key like "abc" makes stoi throw, which
            // ends in the same catch. Entries applied before the bad one stay.
            if (used != key.size() || layer < 0 || layer >= LayerMask::kLayerCount ||
                !value.is_string())
                throw std::runtime_error("bad entry '" + key + "'");
            LayerMask::SetLayerName(layer, value.get<std::string>());
        }
    } catch (const std::exception& e) {
        Debug::LogError("layer names " + file.string() + " are unreadable: " + e.what());
    }
}

const bool registered = [] {
    ResetNames();
    platform::RegisterRunReset(ResetNames);
    platform::RegisterStartup(ReadProjectNames);
    return true;
}();

}  // namespace

int LayerMask::GetMask(std::initializer_list<std::string> names) {
    int mask = 0;
    for (const std::string& name : names) {
        const int layer = NameToLayer(name);
        // The shift is done unsigned so that layer 31 reaches the top bit; layers 0 and 5 give 1 |
        // 32 = 33.
        if (layer >= 0) mask |= static_cast<int>(1u << layer);
    }
    return mask;
}

int LayerMask::NameToLayer(const std::string& name) {
    // Unnamed layers hold an empty string, so without this test an empty name would match the
    // first of them, layer 3 by default.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[static_cast<size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, const std::string& name) {
    if (layer < 0 || layer >= kLayerCount) return;
    Names()[static_cast<size_t>(layer)] = name;
}

void Serializer<LayerMask>::Read(const nlohmann::json& j, LayerMask& out, ReadContext& ctx) {
    if (j.is_number_integer()) {
        // Masks with the top bit set are often written unsigned (4294967295 for all layers).
        if (j.is_number_unsigned()) {
            const auto v = j.get<unsigned long long>();
            if (v > 0xffffffffULL) ctx.Fail("layer mask out of range");
            // Going through unsigned keeps the 32 bits as they are: 4294967295 becomes -1, all
            // layers.
            out.value = static_cast<int>(static_cast<unsigned>(v));
        } else {
            const auto v = j.get<long long>();
            if (v < static_cast<long long>(INT32_MIN) || v > 0xffffffffLL)
                ctx.Fail("layer mask out of range");
            out.value = static_cast<int>(static_cast<unsigned>(v));
        }
        return;
    }
    if (!j.is_array())
        ctx.Fail(std::string("expected a layer mask (a number or a list of layer names), got ") +
                 platform::detail::JsonTypeName(j));
    int mask = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        ReadContext::Scope scope(ctx, i);
        if (!j[i].is_string()) ctx.Fail("expected a layer name");
        const int layer = LayerMask::NameToLayer(j[i].get<std::string>());
        if (layer < 0) ctx.Fail("unknown layer '" + j[i].get<std::string>() + "'");
        mask |= static_cast<int>(1u << layer);
    }
    out.value = mask;
}

// The mask is written as a signed number even if it was read from names. All layers come out as
// -1, which the signed branch of Read accepts.
nlohmann::json Serializer<LayerMask>::Write(const LayerMask& v, WriteContext&) {
    return v.value;
}
