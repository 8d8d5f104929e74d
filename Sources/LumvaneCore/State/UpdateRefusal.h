#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace lumvane {

// Why an update session ended without installing: each refusal has a fixed number of ours, logged
// with the domain below, so a report names the step that stopped it.
enum class UpdateRefusal : std::int64_t {
    addressRefused = 1,      // an address that is neither https nor http between loopback addresses
    redirectRefused = 2,     // a redirect to such an address, or from https to http
    tooManyRedirects = 3,
    unreachable = 4,         // no connection, a failed lookup or a broken transfer
    certificateRefused = 5,  // the server's certificate or host name did not verify
    serverRefused = 6,       // an answer other than 200 at the end of the redirects
    feedTooLarge = 7,
    feedMalformed = 8,       // not JSON of the feed's shape, or an item that is not well formed
    archiveLength = 9,       // the archive was shorter or longer than its item says
    signatureRefused = 10,   // the archive's bytes are not signed by the configured key
    archiveUnreadable = 11,  // not a tar in gzip or zstd
    entryRefused = 12,       // an entry that is no plain file or folder, or lies outside the install
    archiveTooLarge = 13,    // more entries or unpacked bytes than an update may hold
    layoutRefused = 14,      // the program is missing, or its information names another app or version
    stagingFailed = 15,      // the staging folder or a staged file could not be made
    installFailed = 16,      // a replacement failed; every file was put back
    timedOut = 17,           // the check or the download did not end by its deadline
};

inline constexpr std::array allUpdateRefusals{
    UpdateRefusal::addressRefused,    UpdateRefusal::redirectRefused,   UpdateRefusal::tooManyRedirects,
    UpdateRefusal::unreachable,       UpdateRefusal::certificateRefused, UpdateRefusal::serverRefused,
    UpdateRefusal::feedTooLarge,      UpdateRefusal::feedMalformed,     UpdateRefusal::archiveLength,
    UpdateRefusal::signatureRefused,  UpdateRefusal::archiveUnreadable, UpdateRefusal::entryRefused,
    UpdateRefusal::archiveTooLarge,   UpdateRefusal::layoutRefused,     UpdateRefusal::stagingFailed,
    UpdateRefusal::installFailed,     UpdateRefusal::timedOut,
};

// What failed, in one sentence for the person who asked: the address, the network, the server,
// the feed, the archive, its signature or the disk.
std::string_view updateRefusalWords(UpdateRefusal refusal);

// The error domain update refusals are logged under.
inline constexpr std::string_view updateRefusalDomain = "app.lumvane.Lumvane.Update";

} // namespace lumvane
