#pragma once

#include <atomic>
#include <optional>
#include <string_view>

#include "LumvaneCore/State/UpdateRefusal.h"

namespace lumvane {

// Unpacks a verified update archive (a tar, gzip- or zstd-compressed) into an empty folder. The
// archive is read by libarchive and written by our own code: each entry is judged before anything
// of it is written, folders are walked by descriptor without following links, and every file is
// created new (O_EXCL | O_NOFOLLOW), so no entry can reach outside the folder or overwrite another.
struct UpdateUnpack {
    // None when every entry was acceptable and written; on a refusal the folder may hold a part
    // and is for the caller to remove.
    static std::optional<UpdateRefusal> unpack(int archive, int target, std::string_view identifier,
                                               const std::atomic<bool>* cancelled = nullptr);
};

} // namespace lumvane
