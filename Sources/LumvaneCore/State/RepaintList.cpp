/*
 * Runs the paint callbacks of weakly held owners on the thread that constructed the list. A
 * repaint checks the thread, drops entries whose owners are gone and then calls the others.
 */
#include "LumvaneCore/State/RepaintList.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace lumvane {

RepaintList::RepaintList() : thread_(std::this_thread::get_id()) {}

void RepaintList::repaint() {
    requireOwnThread();
    prune();
    // A paint may register or prune, which would move the entries under the loop: walk a copy.
    const std::vector<Painter> painting = painters_;
    // An earlier paint may release a later owner; that owner's callback then fails to lock its
    // weak pointer and does nothing.
    for (const Painter& painter : painting) painter.paint();
}

std::size_t RepaintList::liveOwners() const {
    requireOwnThread();
    return static_cast<std::size_t>(
        std::count_if(painters_.begin(), painters_.end(), [](const Painter& painter) { return painter.alive(); }));
}

std::size_t RepaintList::entries() const { return painters_.size(); }

void RepaintList::requireOwnThread() const {
    if (std::this_thread::get_id() == thread_) return;
    std::fputs("lumvane: a repaint list was used off the thread that owns its views\n", stderr);
    std::abort();
}

void RepaintList::prune() {
    std::erase_if(painters_, [](const Painter& painter) { return !painter.alive(); });
}

} // namespace lumvane
