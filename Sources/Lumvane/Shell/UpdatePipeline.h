#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <variant>

#include "Lumvane/Shell/UpdateConfiguration.h"
#include "Lumvane/Shell/UpdateInstall.h"
#include "Lumvane/Shell/UpdateStaging.h"
#include "LumvaneCore/State/UpdateItem.h"
#include "LumvaneCore/State/UpdateRefusal.h"

namespace lumvane {

// The steps of an update session, run on the updater's worker thread, each failing closed: the
// feed, then the archive into a fresh staging folder, its signature checked before anything is
// unpacked, the layout and versions checked before anything is installed, and the install itself.
// A refusal removes the staging folder and leaves the installed tree as it was.
struct UpdatePipeline {
    struct NoUpdate {};
    using Check = std::variant<UpdateRefusal, NoUpdate, UpdateItem>;
    // The feed read and the newest item above the running build for this machine.
    static Check check(const UpdateConfiguration& configuration, const std::atomic<bool>* cancelled = nullptr);

    // A verified, unpacked and checked update waiting in its staging folder.
    struct Prepared {
        UpdateItem item;
        UpdateStaging staging;
    };
    // Told of the bytes received so far.
    using Progress = std::function<void(std::uint64_t received, std::uint64_t total)>;
    static std::variant<UpdateRefusal, Prepared> prepare(const UpdateConfiguration& configuration, const UpdateItem& item,
                                                        const Progress& progress = {},
                                                        const std::atomic<bool>* cancelled = nullptr);

    // Installs a prepared update into the prefix; on a refusal every file is back.
    static std::optional<UpdateRefusal> install(const UpdateConfiguration& configuration, Prepared& prepared,
                                                const UpdateInstall::Step& step = {});
};

} // namespace lumvane
