#pragma once

// Whether a scene object holds exactly the given components, one of each
// type in this order. Header-only, so that the test support library links
// the engine only.

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

#include <lumora/platform/engine/scene.h>

namespace lumora::testing {

template <class... Types>
::testing::AssertionResult HoldsComponents(const plexa::SceneObject& object) {
  const auto components = object.Components();
  if (components.size() != sizeof...(Types))
    return ::testing::AssertionFailure() << components.size() << " components";
  std::size_t i = 0;
  // A braced list runs its elements in order, so component i meets type i.
  const bool matches[] = {static_cast<bool>(std::dynamic_pointer_cast<Types>(components[i++]))...};
  for (std::size_t n = 0; n < sizeof...(Types); ++n)
    if (!matches[n])
      return ::testing::AssertionFailure() << "component " << n << " is of another type";
  return ::testing::AssertionSuccess();
}

}  // namespace lumora::testing
