#pragma once

namespace lumvane {

// Descriptors 0 to 2 that are closed when the program starts would go to the first files and
// sockets it opens, and whatever is written to stderr would land in them (a log line in the
// display connection, say). They are taken by /dev/null before anything else is opened.
struct StandardDescriptors {
    StandardDescriptors() = delete;

    static void takeClosed();
};

} // namespace lumvane
