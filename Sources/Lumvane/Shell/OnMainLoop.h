#pragma once

#include <functional>

namespace lumvane {

// Runs work on the main loop, from any thread: how a thread of our own hands its answer back.
void onMainLoop(std::function<void()> work);

} // namespace lumvane
