/*
 * Carries an update from the feed to the installed tree through the function table of the
 * updater's module. A check reads the feed into memory and picks an item; prepare downloads that
 * item's archive to a staging folder, verifies, unpacks and checks it; install then moves the
 * staged tree into the prefix. Control stops at the first refusal, which is handed back as the
 * result. A prepared update owns its staging folder, which has to last until the install has used
 * it.
 */
#include "Lumvane/Shell/UpdatePipeline.h"

#include <fcntl.h>
#include <unistd.h>

#include "Lumvane/Shell/UpdateModule.h"
#include "Lumvane/Shell/UpdateTree.h"
#include "LumvaneCore/State/UpdateTransport.h"

namespace lumvane {

namespace {

// The feed's address is passed even when an archive is fetched, so the transport rules are judged
// by the feed and not by the item's own address. The values fill the fields of Options by position
// and must keep their order.
UpdateDownload::Options options(const UpdateConfiguration& configuration, const std::atomic<bool>* cancelled,
                                std::chrono::milliseconds deadline) {
    return {configuration.feed.url, configuration.trustStore, cancelled, deadline};
}

bool writeAll(int fd, std::string_view bytes) {
    // One write may take only part of the bytes: of 10 bytes with 6 written, the last 4 go round
    // again. An empty piece succeeds without a write.
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::optional<UpdateRefusal> download(const UpdateModule::Calls& calls, const UpdateConfiguration& configuration,
                                      const UpdateItem& item, int archive, const UpdatePipeline::Progress& progress,
                                      const std::atomic<bool>* cancelled) {
    std::uint64_t received = 0;
    // Both refusals are archiveLength, because a body longer than the signed item states and one
    // cut short are the same fault here: a wrong length.
    const UpdateDownload::Limit limit{item.length, UpdateRefusal::archiveLength, UpdateRefusal::archiveLength};
    const auto deadline = configuration.deadlines.download(item.length);
    const auto refused = calls.fetch(item.url, options(configuration, cancelled, deadline), limit,
                                     [&](std::string_view piece) {
                                         received += piece.size();
                                         if (progress) progress(received, item.length);
                                         return writeAll(archive, piece);
                                     });
    if (refused) return refused;
    // A body can end properly and still be short: with 1000 bytes stated and 990 sent, the limit
    // is not passed, and only this comparison refuses it.
    if (received != item.length) return UpdateRefusal::archiveLength;
    return ::fsync(archive) == 0 ? std::nullopt : std::optional(UpdateRefusal::stagingFailed);
}

std::optional<UpdateRefusal> stage(const UpdateModule::Calls& calls, const UpdateConfiguration& configuration,
                                   const UpdateItem& item, const UpdateStaging& staging,
                                   const UpdatePipeline::Progress& progress, const std::atomic<bool>* cancelled) {
    const FileDescriptor archive = staging.createArchive();
    if (!archive.valid()) return UpdateRefusal::stagingFailed;
    if (const auto refused = download(calls, configuration, item, archive.get(), progress, cancelled)) return refused;
    // The signature is checked before the tree folder is even made, so the archive reader never
    // sees unverified bytes. Verifying and unpacking use the descriptor the download wrote to, so
    // the archive is not looked up by name again.
    if (!calls.verifies(archive.get(), item.length, item.signature, configuration.publicKey))
        return UpdateRefusal::signatureRefused;
    const FileDescriptor tree = staging.createTree();
    if (!tree.valid()) return UpdateRefusal::stagingFailed;
    if (const auto refused = calls.unpack(archive.get(), tree.get(), configuration.identifier, cancelled))
        return refused;
    return UpdateInstall::checkLayout(tree.get(), item, configuration.identifier);
}

} // namespace

UpdatePipeline::Check UpdatePipeline::check(const UpdateConfiguration& configuration,
                                            const std::atomic<bool>* cancelled) {
    const UpdateModule::Calls* calls = UpdateModule::calls();
    if (calls == nullptr) return UpdateRefusal::unreachable;
    std::string body;
    const UpdateDownload::Limit limit{UpdateItem::feedLimit, UpdateRefusal::feedTooLarge, UpdateRefusal::unreachable};
    const auto transfer = options(configuration, cancelled, configuration.deadlines.check);
    // This sink accepts every piece; the size of the body is bounded by the limit alone.
    const auto refused = calls->fetch(configuration.feed.url, transfer, limit, [&body](std::string_view piece) {
        body.append(piece);
        return true;
    });
    if (refused) return *refused;
    const auto items = UpdateItem::feed(body);
    if (!items) return UpdateRefusal::feedMalformed;
    // One item with a refused address refuses the whole feed, even if that item would not have
    // been offered to this machine.
    for (const auto& item : *items)
        if (UpdateTransport::address(item.url, configuration.feed.url)) return UpdateRefusal::addressRefused;
    auto offered = UpdateItem::offered(*items, configuration.running, configuration.architecture);
    if (!offered) return NoUpdate{};
    return std::move(*offered);
}

std::variant<UpdateRefusal, UpdatePipeline::Prepared> UpdatePipeline::prepare(const UpdateConfiguration& configuration,
                                                                              const UpdateItem& item,
                                                                              const Progress& progress,
                                                                              const std::atomic<bool>* cancelled) {
    const UpdateModule::Calls* calls = UpdateModule::calls();
    if (calls == nullptr) return UpdateRefusal::unreachable;
    auto staging = UpdateStaging::make(configuration.prefix);
    if (!staging) return UpdateRefusal::stagingFailed;
    // By now the staging folder exists, so each refusal from stage passes through here to have it
    // removed; the earlier returns have nothing to clean up.
    if (const auto refused = stage(*calls, configuration, item, *staging, progress, cancelled)) {
        staging->remove();
        return *refused;
    }
    return Prepared{item, std::move(*staging)};
}

std::optional<UpdateRefusal> UpdatePipeline::install(const UpdateConfiguration& configuration, Prepared& prepared,
                                                     const UpdateInstall::Step& step) {
    // O_NOFOLLOW fails the open when the prefix's last component is a symbolic link. Both folders
    // are opened before the install starts, so a failure here has replaced no file.
    const FileDescriptor prefix(::open(configuration.prefix.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    const FileDescriptor tree = UpdateTree::folder(prepared.staging.folder(), UpdateStaging::treeName);
    if (!prefix.valid() || !tree.valid()) return UpdateRefusal::installFailed;
    return UpdateInstall::install(prefix.get(), tree.get(), step);
}

} // namespace lumvane
