#pragma once

#include "LumvaneCore/Processes/ProcessTable.h"
#include "LumvaneCore/Foundation/SerialQueue.h"
#include "LumvaneCore/Processes/SessionProcess.h"
#include "LumvaneCore/Processes/SessionRoot.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <vector>

namespace lumvane {

// The one service that ends session process trees. Closing a session signals its tree at once on
// the caller's thread and leaves the slow collection (graces, kill rounds) to a serial queue of
// its own; at quit everything still outstanding is collected on the caller's thread, and then the
// collection the queue may still be running is waited for, within a bound.
class SessionEnding {
public:
    SessionEnding(double grace, ProcessTable::Reading reading);
    SessionEnding(double grace, ProcessTable::Reading reading, SessionProcess::Pace pace);
    SessionEnding(const SessionEnding&) = delete;
    SessionEnding& operator=(const SessionEnding&) = delete;
    // Ends what is still outstanding as `endAll` does.
    ~SessionEnding();

    // Signals the root's tree and queues its collection; returns after signalling.
    void close(const std::optional<SessionRoot>& root);
    // At quit: signals every remaining root, collects them together with every batch not yet taken
    // (at most about three graces), then waits at most three graces more for the queue.
    void endAll(const std::vector<SessionRoot>& roots);
    // The processes of the batches whose collection has not been taken yet; a batch counts at least 1.
    std::size_t pending() const;

private:
    struct Batch {
        int id = 0;
        SessionProcess::Signalled signalled;
    };
    std::vector<Batch> take(std::optional<int> id);
    void collect(const SessionProcess::Signalled& signalled) const;
    void enterWork();
    void leaveWork();
    // Whether the queue became idle before the deadline.
    bool waitForWork(double seconds);

    const double grace_;
    const ProcessTable::Reading list_; // callable from any thread
    const SessionProcess::Pace pace_;

    mutable std::mutex lock_; // guards outstanding_ and nextID_, and only for those short steps
    std::vector<Batch> outstanding_;
    int nextID_ = 0;

    std::mutex workLock_; // guards working_: the queued work items that have not finished
    std::condition_variable workDone_;
    int working_ = 0;

    SerialQueue queue_; // last: destroyed first, so no work item outlives what it uses
};

} // namespace lumvane
