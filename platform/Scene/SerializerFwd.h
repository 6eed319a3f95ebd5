// Declarations for headers that give a type of theirs a Serializer (its Read and Write are then
// defined in the type's .cpp), so that the JSON library stays out of those headers. The full
// mechanism is platform/Scene/Serialization.h.
#pragma once

#include <nlohmann/json_fwd.hpp>

template <class T, class Enable = void>
struct Serializer;
class ReadContext;
class WriteContext;
