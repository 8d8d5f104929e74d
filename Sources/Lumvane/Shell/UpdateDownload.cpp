/*
 * Fetches one address over HTTP or HTTPS and hands the body to the caller's sink piece by piece,
 * within a size limit and one deadline for the whole fetch. fetch() follows redirects itself, with
 * a new curl handle for each hop, so that UpdateTransport can judge every address before it is
 * contacted. The callbacks take() and progress() share a Transfer with it, where take() leaves a
 * refusal more exact than curl's own code. No refusal means that a 200 arrived in full.
 */
#include "Lumvane/Shell/UpdateDownload.h"

#include <chrono>
#include <memory>
#include <mutex>

#include <curl/curl.h>

#include "LumvaneCore/State/UpdateTransport.h"

namespace lumvane {

namespace {

using Clock = std::chrono::steady_clock;

constexpr long connectSeconds = 30;
// A transfer slower than a byte a second for a minute is given up.
constexpr long lowSpeedSeconds = 60;

// One hop's state. It holds references and is known to curl by address, so it must stay in place
// until the transfer ends.
struct Transfer {
    const UpdateDownload::Limit& limit;
    const UpdateDownload::Sink& sink;
    const std::atomic<bool>* cancelled;
    CURL* handle;
    std::uint64_t received = 0;
    std::optional<UpdateRefusal> refusal;
};

long status(CURL* handle) {
    long code = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &code);
    return code;
}

bool isRedirect(long code) { return code == 301 || code == 302 || code == 303 || code == 307 || code == 308; }

// Only a 200's body is the thing fetched; any other answer's body is not read at all.
std::size_t take(char* data, std::size_t size, std::size_t count, void* context) {
    auto& transfer = *static_cast<Transfer*>(context);
    const std::size_t length = size * count;
    // Returning 0 makes curl stop with a write error, which fetch() expects for answers other than
    // 200.
    if (status(transfer.handle) != 200) return 0;
    // One byte over the limit is enough to know. With a limit of 10 and 8 received, a piece of 5
    // has room for 3, the count becomes 11 and the fetch is refused; a body of exactly 10 passes.
    // The piece that goes over never reaches the sink.
    const std::uint64_t room = transfer.limit.bytes + 1 - transfer.received;
    const std::size_t taken = length < room ? length : static_cast<std::size_t>(room);
    transfer.received += taken;
    if (transfer.received > transfer.limit.bytes) {
        transfer.refusal = transfer.limit.over;
        return 0;
    }
    if (!transfer.sink(std::string_view(data, taken))) {
        transfer.refusal = UpdateRefusal::stagingFailed;
        return 0;
    }
    // Here taken equals length, since a shortened piece has already been refused above; any other
    // number would make curl stop.
    return length;
}

int progress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& transfer = *static_cast<Transfer*>(context);
    // A value other than 0 aborts the transfer. fetch() then answers unreachable, so the caller
    // has to look at its own flag to know that it was stopped. Without a flag the transfer cannot
    // be cancelled.
    return transfer.cancelled && transfer.cancelled->load() ? 1 : 0;
}

void initialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

using Handle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

void configure(CURL* handle, const Url& address, const UpdateDownload::Options& options, Transfer& transfer,
               std::chrono::milliseconds remaining) {
    curl_easy_setopt(handle, CURLOPT_URL, address.text.c_str());
    // Limits this hop to what is left of the whole deadline. Curl reads 0 as no limit at all, so
    // the value must be above it.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(remaining.count()));
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // With curl following redirects, the next address would be contacted without passing
    // UpdateTransport::redirect.
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 demands that the certificate names the host being contacted, beyond being signed by a
    // known authority.
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (options.trustStore) {
        curl_easy_setopt(handle, CURLOPT_CAINFO, options.trustStore->c_str());
        // Drops the default certificate directory, which would otherwise be accepted alongside the
        // given file.
        curl_easy_setopt(handle, CURLOPT_CAPATH, nullptr);
    }
    // A proxy from the environment is used for the world, never for the loopback addresses.
    curl_easy_setopt(handle, CURLOPT_NOPROXY, "127.0.0.1,::1");
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, connectSeconds);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, lowSpeedSeconds);
    // Timeouts must not use signals, as fetches run on a worker thread.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, take);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    // Progress is off by default, and without it the cancel flag would never be looked at.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "Lumvane updater");
}

UpdateRefusal refusalOf(CURLcode code, const UpdateDownload::Limit& limit) {
    switch (code) {
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
        return UpdateRefusal::certificateRefused;
    // A server that stops half way ends a plain transfer short and a TLS one without its closing
    // message.
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
        // The caller chooses the word for a body cut short, as it does for one that is too long.
        return limit.cut;
    // The deadline, or a connection or a transfer that stalled before it: either way the server
    // took too long.
    case CURLE_OPERATION_TIMEDOUT: return UpdateRefusal::timedOut;
    default: return UpdateRefusal::unreachable;
    }
}

} // namespace

std::optional<UpdateRefusal> UpdateDownload::fetch(const Url& address, const Options& options, const Limit& limit,
                                                   const Sink& sink) {
    if (const auto refused = UpdateTransport::address(address, options.feed)) return refused;
    initialiseOnce();
    // Fixed once for all hops: if the first takes 20 of 60 seconds, the second has 40 left.
    const auto end = Clock::now() + options.deadline;
    Url current = address;
    for (int hop = 0;; ++hop) {
        // Rounded up, so 0.4 ms left becomes 1 ms and not the 0 that curl takes as no limit.
        const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
        if (remaining <= std::chrono::milliseconds::zero()) return UpdateRefusal::timedOut;
        Handle handle(curl_easy_init(), curl_easy_cleanup);
        if (!handle) return UpdateRefusal::unreachable;
        Transfer transfer{limit, sink, options.cancelled, handle.get(), 0, std::nullopt};
        configure(handle.get(), current, options, transfer, remaining);
        const CURLcode code = curl_easy_perform(handle.get());
        // Looked at before curl's code, which would only say that writing failed.
        if (transfer.refusal) return transfer.refusal;
        const long answer = status(handle.get());
        // A write error with another status is take() declining the body, so the status decides
        // below; other errors are final.
        if (code != CURLE_OK && !(code == CURLE_WRITE_ERROR && answer != 200)) return refusalOf(code, limit);
        if (answer == 200) return std::nullopt;
        if (!isRedirect(answer)) return UpdateRefusal::serverRefused;
        // Hop 0 is the first address, so a limit of 3 would allow four requests and refuse the
        // fourth redirect.
        if (hop == UpdateTransport::redirectLimit) return UpdateRefusal::tooManyRedirects;
        const char* location = nullptr;
        // Curl makes a relative location absolute here. The text belongs to the handle, so it is
        // parsed before the handle goes; a redirect without a location leaves it null and is
        // refused.
        curl_easy_getinfo(handle.get(), CURLINFO_REDIRECT_URL, &location);
        auto next = location ? Url::parse(location) : std::nullopt;
        if (!next) return UpdateRefusal::redirectRefused;
        if (const auto refused = UpdateTransport::redirect(current, *next, options.feed)) return refused;
        current = std::move(*next);
    }
}

} // namespace lumvane
