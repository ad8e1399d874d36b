#pragma once
// What a world reset must take down before any other reset: the live scenes,
// whose objects' last callbacks may still read any other state (tables,
// managers), whichever registered its reset first.
#include <functional>
#include <string_view>

namespace engine::world {

// Registers `teardown` under `name` once; teardowns run before every reset,
// in reverse order of registration.
void RegisterTeardown(std::string_view name, std::function<void()> teardown);

}  // namespace engine::world
