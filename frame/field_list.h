// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that a struct's field list (its visitFields member) names every member, so that
// a member added to the struct and not to the list fails to build instead of going missing
// from the state.
#pragma once

#include <cstddef>
#include <utility>

namespace game::field_list {

// Converts to any member's type: brace-initializing a struct with n of these succeeds
// exactly when the struct has at least n members.
struct AnyMember {
  template <class T>
  operator T() const;
};

template <class T, size_t... I>
constexpr bool initializableWith(std::index_sequence<I...>) {
  return requires {
    T{(void(I), AnyMember{})...};
  };
}

// How many members the aggregate T has.
template <class T, size_t n = 0>
constexpr size_t memberCount() {
  if constexpr (initializableWith<T>(std::make_index_sequence<n + 1>{})) {
    return memberCount<T, n + 1>();
  } else {
    return n;
  }
}

struct VisitCounter {
  size_t count = 0;
  template <class V>
  constexpr void operator()(const char*, const V&) {
    ++count;
  }
};

// How many values T's field list visits.
template <class T>
constexpr size_t visitedCount() {
  VisitCounter counter;
  T value{};  // not const: a string is built in place while constant-evaluated
  value.visitFields(counter);
  return counter.count;
}

template <class T>
constexpr bool listsEveryMember() {
  return visitedCount<T>() == memberCount<T>();
}

}  // namespace game::field_list
