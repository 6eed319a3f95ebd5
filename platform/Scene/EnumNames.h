// EnumNames: the names an enumeration's values have in data ("anchor": "MiddleCenter"). Without a
// specialisation, data gives the value as a number. Specialise it beside the enumeration:
//   template <>
//   struct EnumNames<Corner> {
//       static constexpr bool defined = true;
//       static std::array<std::pair<const char*, int>, 2> names() {
//           return {{{"UpperLeft", 0}, {"UpperRight", 1}}};
//       }
//   };
// names() returns any range of (name, value) pairs. The specialisation must be visible wherever a
// field of the type is registered, so keep it in the enumeration's own header.
#pragma once

template <class E>
struct EnumNames {
    static constexpr bool defined = false;
};
