#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <glibmm/spawn.h>

#include "Support/GtkLoop.h"
#include "Support/ScreenPointer.h"

namespace lumvane::testing {

// Starts the second program that drags files as a file manager does, with its window moved out of
// the main window's way to the screen's lower right, and begins a drag of the paths out of it with
// the real pointer; the test then moves the pointer to where they go and lets go. False when the
// program's window did not show.
inline bool beginDraggingFiles(const std::vector<std::filesystem::path>& paths) {
    std::vector<std::string> command{LUMVANE_FILE_MANAGER_DRAG};
    for (const auto& path : paths)
        command.push_back(path.string());
    Glib::spawn_async("", command, Glib::SpawnFlags::DEFAULT);
    std::string found;
    Glib::spawn_command_line_sync("xdotool search --sync --onlyvisible --name \"Lumvane test files\"", &found);
    found = found.substr(0, found.find('\n'));
    if (found.empty())
        return false;
    xdotool("windowmove --sync " + found + " 1000 560");
    xdotool("mousemove 1100 620");
    spinFor(std::chrono::milliseconds(100));
    xdotool("mousedown 1");
    for (int step = 1; step <= 4; ++step) {
        xdotool("mousemove " + std::to_string(1100 - 10 * step) + " 620");
        spinFor(std::chrono::milliseconds(50));
    }
    return true;
}

} // namespace lumvane::testing
