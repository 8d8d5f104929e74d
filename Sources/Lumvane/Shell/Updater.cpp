/*
 * Keeps observers as weak references to their tokens, so dropping a token ends the observation.
 * Expired ones are swept out at the next observe.
 */
#include "Lumvane/Shell/Updater.h"

#include <algorithm>

namespace lumvane {

std::shared_ptr<const Updater::Observer> Updater::observe(Observer observer) {
    auto token = std::make_shared<const Observer>(std::move(observer));
    const std::lock_guard guard(lock_);
    std::erase_if(observers_, [](const auto& weak) { return weak.expired(); });
    observers_.push_back(token);
    return token;
}

void Updater::tell(Value value, bool now) {
    // Strong copies are taken under the lock and called after its release, so an observer may
    // itself call observe without a deadlock.
    std::vector<std::shared_ptr<const Observer>> live;
    {
        const std::lock_guard guard(lock_);
        for (const auto& weak : observers_)
            if (auto observer = weak.lock()) live.push_back(std::move(observer));
    }
    for (const auto& observer : live) (*observer)(value, now);
}

} // namespace lumvane
