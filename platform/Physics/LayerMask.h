// Layers: 32 named layers an object can be on, and masks with one bit per layer.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/Scene/SerializerFwd.h"

// A mask of layers (bit n = layer n). Converts to and from int, so a mask field can be passed
// straight to a raycast. In data a mask is a number or a list of layer names.
struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}
    constexpr operator int() const { return value; }

    static constexpr int kLayerCount = 32;

    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string> names);
    template <class... Names>
    static int GetMask(const Names&... names) {
        return GetMask({std::string(names)...});
    }
    // The layer with this name, or -1.
    static int NameToLayer(const std::string& name);
    // The name of layer 0..31; empty for an unnamed layer or a number out of range.
    static std::string LayerToName(int layer);
    // Names layer 0..31 (an empty name clears it). Names go back to the defaults ("Default" 0,
    // "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5) at every Engine::Init, so the
    // game sets its own after Init.
    static void SetLayerName(int layer, const std::string& name);
};

template <>
struct Serializer<LayerMask> {
    // A whole number, or a list of layer names (an unknown name is a data error).
    static void Read(const nlohmann::json& j, LayerMask& out, ReadContext& ctx);
    static nlohmann::json Write(const LayerMask& v, WriteContext&);
};
