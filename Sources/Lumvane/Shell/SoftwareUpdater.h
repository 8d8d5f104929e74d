#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sigc++/connection.h>

#include "Lumvane/Shell/UpdateConfiguration.h"
#include "Lumvane/Shell/UpdatePipeline.h"
#include "Lumvane/Shell/Updater.h"
#include "LumvaneCore/Foundation/SerialQueue.h"
#include "LumvaneCore/State/UpdateSchedule.h"

namespace lumvane {

class SoftwareUpdateWindow;

// Lumvane's own updater. Every network, signature and file step runs on one worker thread and
// posts its result to the main loop; the window and the delegate are only touched there. A
// session runs: the feed, the offer, "Install and Relaunch", the archive staged, verified,
// unpacked and checked, then the relaunch quit. The install itself waits for the application to
// end (`installStaged`), and the new program starts in this process (`relaunch`).
class SoftwareUpdater : public Updater {
public:
    using Clock = UpdateSchedule::Clock;
    SoftwareUpdater(UpdateConfiguration configuration, std::string schedulePath,
                    std::function<Clock::time_point()> now = Clock::now);
    ~SoftwareUpdater() override;
    SoftwareUpdater(const SoftwareUpdater&) = delete;
    SoftwareUpdater& operator=(const SoftwareUpdater&) = delete;

    bool canCheckForUpdates() const override { return canCheck_; }
    bool automaticallyChecksForUpdates() const override { return automatic_; }
    void setAutomaticallyChecksForUpdates(bool on) override;
    bool sessionInProgress() const override { return inProgress_; }
    void checkForUpdates() override;
    bool ownsActiveWindow() const override;

    // Whether an update is staged and waits for the application to end.
    bool hasStagedUpdate() const { return prepared_.has_value(); }
    // Once the application has ended: puts the staged update in place; on a refusal every file is
    // back and it is logged. Either way the program is then to be started again.
    bool installStaged();
    // The program to start again in this process once the application is gone: P/bin/lumvane
    // after an install was tried (a failed one put the old program back); none otherwise.
    std::optional<std::string> relaunchProgram() const;

    const UpdateConfiguration& configuration() const { return configuration_; }
    SoftwareUpdateWindow* window() const { return window_.get(); }

private:
    enum class Check { manual, automatic };
    void begin(Check kind);
    void checked(const UpdatePipeline::Check& result);
    void offer(const UpdateItem& item);
    void install();
    void prepared(std::variant<UpdateRefusal, UpdatePipeline::Prepared> result);
    void refused(UpdateRefusal refusal, const char* text);
    void end();
    void later();
    void set(std::atomic<bool>& value, Value which, bool now);
    void armTimer();
    void saveSchedule();
    SoftwareUpdateWindow& shownWindow();
    // Runs the work on the main loop unless the updater is gone by then.
    void post(std::function<void(SoftwareUpdater&)> work);

    UpdateConfiguration configuration_;
    std::string schedulePath_;
    std::function<Clock::time_point()> now_;
    Clock::time_point started_;
    UpdateSchedule schedule_;
    std::atomic<bool> canCheck_{true};
    std::atomic<bool> automatic_{true};
    std::atomic<bool> inProgress_{false};
    Check kind_ = Check::manual;
    std::optional<UpdateItem> offered_;
    std::optional<UpdatePipeline::Prepared> prepared_;
    bool relaunchPending_ = false;
    std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
    std::unique_ptr<SoftwareUpdateWindow> window_;
    sigc::connection timer_;
    std::shared_ptr<SoftwareUpdater*> self_ = std::make_shared<SoftwareUpdater*>(this);
    SerialQueue worker_{"app.lumvane.Lumvane.Updater"}; // last: its work ends before the rest goes
};

} // namespace lumvane
