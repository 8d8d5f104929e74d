#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace lumvane {

// The views to draw again when something they drew with changes (the interface size, the palette).
// Owners live in std::shared_ptr and are held only weakly, so a view that goes away drops out by
// itself: its entry stays until the next registration or repaint prunes it, and it is never painted.
// Views live on one thread, so the list belongs to the thread that made it; a call from any other
// thread is a programming error that stops the program before any owner is touched.
class RepaintList {
public:
    RepaintList();

    // Paints the owner at once, then prunes the gone owners and registers this one. Registering an
    // owner twice paints it twice per repaint. A null owner has nothing to paint and is not kept.
    template <typename Owner, std::invocable<Owner&> Body>
    void paint(const std::shared_ptr<Owner>& owner, Body body) {
        requireOwnThread();
        if (!owner) return;
        body(*owner);
        prune();
        std::weak_ptr<Owner> weak = owner;
        painters_.push_back(Painter{
            [weak] { return !weak.expired(); },
            [weak, body = std::move(body)] {
                if (const auto held = weak.lock()) body(*held);
            },
        });
    }

    // Prunes the gone owners and paints every other one once, in registration order. An owner that a
    // paint registers is first painted at the next repaint.
    void repaint();

    // The owners that still exist; it counts without pruning.
    std::size_t liveOwners() const;

    // Every entry, gone owners included until they are pruned.
    std::size_t entries() const;

private:
    struct Painter {
        std::function<bool()> alive;
        std::function<void()> paint;
    };

    void requireOwnThread() const;
    void prune();

    std::vector<Painter> painters_;
    std::thread::id thread_;
};

} // namespace lumvane
