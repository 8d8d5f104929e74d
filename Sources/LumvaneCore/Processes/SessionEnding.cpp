#include "LumvaneCore/Processes/SessionEnding.h"

#include "LumvaneCore/State/ApplicationIdentifier.h"
#include "LumvaneCore/State/Diagnostics.h"

#include <chrono>

namespace lumvane {

SessionEnding::SessionEnding(double grace, ProcessTable::Reading reading)
    : SessionEnding(grace, std::move(reading), SessionProcess::Pace::machine()) {}

SessionEnding::SessionEnding(double grace, ProcessTable::Reading reading, SessionProcess::Pace pace)
    : grace_(grace), list_(std::move(reading)), pace_(std::move(pace)),
      queue_(std::string(applicationIdentifier) + ".session-ending") {}

SessionEnding::~SessionEnding() {
    // Going away without a quit: what is still outstanding is collected here, all together, within
    // the bound of a quit, instead of the queue running one collection after another for as long as
    // they all take. The queue then only finishes the collection it is in the middle of.
    endAll({});
}

void SessionEnding::close(const std::optional<SessionRoot>& root) {
    if (!root)
        return;
    SessionProcess::Signalled signalled = SessionProcess::signal({*root}, list_);
    if (signalled.isEmpty())
        return;
    int id = 0;
    {
        std::lock_guard<std::mutex> hold(lock_);
        id = ++nextID_;
    }
    {
        std::lock_guard<std::mutex> hold(lock_);
        outstanding_.push_back({id, std::move(signalled)});
    }
    // Entered before the item is queued and left by the item as its last step, so that the wait at
    // quit covers every item queued before it, started or not.
    enterWork();
    queue_.async([this, id] {
        for (const Batch& batch : take(id))
            collect(batch.signalled);
        leaveWork();
    });
}

void SessionEnding::endAll(const std::vector<SessionRoot>& roots) {
    SessionProcess::Signalled joined = SessionProcess::signal(roots, list_);
    for (const Batch& batch : take(std::nullopt))
        joined = joined + batch.signalled;
    collect(joined);
    if (!waitForWork(grace_ * 3))
        Diagnostics::record(Diagnostics::sessionEndingUnfinished());
}

std::size_t SessionEnding::pending() const {
    std::lock_guard<std::mutex> hold(lock_);
    std::size_t count = 0;
    for (const Batch& batch : outstanding_)
        count += std::max<std::size_t>(batch.signalled.processes.size(), 1);
    return count;
}

std::vector<SessionEnding::Batch> SessionEnding::take(std::optional<int> id) {
    std::lock_guard<std::mutex> hold(lock_);
    std::vector<Batch> taken;
    if (!id) {
        taken.swap(outstanding_);
        return taken;
    }
    std::vector<Batch> kept;
    for (Batch& batch : outstanding_)
        (batch.id == *id ? taken : kept).push_back(std::move(batch));
    outstanding_.swap(kept);
    return taken;
}

void SessionEnding::collect(const SessionProcess::Signalled& signalled) const {
    // Processes are waited for by the collection only in the sense of watching the table: the
    // terminal engine reaps the root it started, the rest are reaped by their parents or by init.
    const auto collection = SessionProcess::collect(signalled, grace_, list_, ProcessTable::session, pace_);
    if (!collection.outlived.empty())
        Diagnostics::record(Diagnostics::sessionProcessesOutlived(collection.outlived.size()));
}

void SessionEnding::enterWork() {
    std::lock_guard<std::mutex> hold(workLock_);
    ++working_;
}

void SessionEnding::leaveWork() {
    {
        std::lock_guard<std::mutex> hold(workLock_);
        --working_;
    }
    workDone_.notify_all();
}

bool SessionEnding::waitForWork(double seconds) {
    // Cut to whole milliseconds.
    const auto deadline = SessionProcess::Pace::Clock::now() +
                          std::chrono::duration_cast<std::chrono::milliseconds>(SessionProcess::span(seconds));
    std::unique_lock<std::mutex> hold(workLock_);
    return workDone_.wait_until(hold, deadline, [this] { return working_ == 0; });
}

} // namespace lumvane
