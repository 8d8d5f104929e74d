/*
 * Runs update sessions from the check to the staged update, and puts that update in place once the
 * application has ended. begin() and install() send slow work to the worker, whose results return
 * through post() to checked() and prepared() on the main loop. Each session has its own cancelled_
 * flag, shared with its work and tested again before a result is used. A session ends in end(),
 * which arms the timer for the next automatic check, except when an update is staged: then it
 * stays open for the relaunch.
 */
#include "Lumvane/Shell/SoftwareUpdater.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include <glibmm/main.h>

#include "Lumvane/Shell/ShellWindows.h"
#include "Lumvane/Shell/SoftwareUpdateWindow.h"
#include "LumvaneCore/State/Diagnostics.h"
#include "LumvaneCore/State/UpdateEntry.h"

namespace lumvane {

namespace {

// Progress reaches the window at most this often in steps of the download.
constexpr double progressStep = 0.01;

} // namespace

SoftwareUpdater::SoftwareUpdater(UpdateConfiguration configuration, std::string schedulePath,
                                 std::function<Clock::time_point()> now)
    : configuration_(std::move(configuration)), schedulePath_(std::move(schedulePath)), now_(std::move(now)),
      started_(now_()), schedule_(UpdateSchedule::load(schedulePath_)) {
    automatic_ = schedule_.automatic;
    // Queued before any session can start, so on the serial worker the clearing of old staging is
    // over before a new one is made.
    worker_.async([prefix = configuration_.prefix] { UpdateStaging::removeStale(prefix); });
    armTimer();
}

SoftwareUpdater::~SoftwareUpdater() {
    // Lets running work stop early, since destroying worker_ waits for it. Results already posted
    // find self_ gone and do nothing.
    cancelled_->store(true);
    timer_.disconnect();
}

void SoftwareUpdater::post(std::function<void(SoftwareUpdater&)> work) {
    // Called from the worker, so only a weak pointer travels; it is locked on the main loop, where
    // the updater is also destroyed.
    Glib::signal_idle().connect_once([weak = std::weak_ptr<SoftwareUpdater*>(self_), work = std::move(work)] {
        if (const auto self = weak.lock()) work(**self);
    });
}

void SoftwareUpdater::set(std::atomic<bool>& value, Value which, bool now) {
    // Tells only of real changes: setting true over true is silent.
    if (value.exchange(now) != now) tell(which, now);
}

void SoftwareUpdater::setAutomaticallyChecksForUpdates(bool on) {
    schedule_.automatic = on;
    saveSchedule();
    set(automatic_, Value::automaticallyChecksForUpdates, on);
    armTimer();
}

bool SoftwareUpdater::ownsActiveWindow() const { return window_ && ShellWindows::inFront(*window_); }

// While an offer waits for its answer the offer stands: a check brings its window forward.
void SoftwareUpdater::checkForUpdates() {
    // False while a check or an install runs, but true while an offer waits, which is why the
    // offer is handled next.
    if (!canCheck_) return;
    if (offered_) {
        shownWindow().present();
        return;
    }
    begin(Check::manual);
}

void SoftwareUpdater::begin(Check kind) {
    kind_ = kind;
    // A new flag, not the old one reset: a late result of a stopped session still holds its own
    // flag, which stays true, and is dropped even when another session has begun.
    cancelled_ = std::make_shared<std::atomic<bool>>(false);
    set(canCheck_, Value::canCheckForUpdates, false);
    set(inProgress_, Value::sessionInProgress, true);
    // An automatic check opens no window unless it finds an update.
    if (kind == Check::manual) {
        shownWindow().showChecking();
        window_->present();
    }
    // The work gets copies of the configuration and the flag, and uses the updater itself only to
    // post.
    worker_.async([this, configuration = configuration_, cancelled = cancelled_] {
        auto result = UpdatePipeline::check(configuration, cancelled.get());
        post([cancelled, result = std::move(result)](SoftwareUpdater& updater) {
            if (!cancelled->load()) updater.checked(result);
        });
    });
}

void SoftwareUpdater::checked(const UpdatePipeline::Check& result) {
    // A failed check counts as a check too, so the schedule moves on; a cancelled one never gets
    // here and leaves the time as it was.
    schedule_.lastCheck = now_();
    saveSchedule();
    if (const auto* refusal = std::get_if<UpdateRefusal>(&result)) {
        refused(*refusal, SoftwareUpdateWindow::checkFailedText);
    } else if (const auto* item = std::get_if<UpdateItem>(&result)) {
        offer(*item);
    } else {
        if (delegate) delegate->foundNoUpdate();
        if (kind_ == Check::manual) shownWindow().showUpToDate();
        end();
    }
}

// The session stays in progress while the offer waits, though checking is allowed again so that
// checkForUpdates() can bring the window forward.
void SoftwareUpdater::offer(const UpdateItem& item) {
    offered_ = item;
    auto& window = shownWindow();
    window.showOffer(item.shortVersion, item.notes);
    window.present();
    set(canCheck_, Value::canCheckForUpdates, true);
    if (delegate) delegate->foundValidUpdate(item.shortVersion);
}

void SoftwareUpdater::install() {
    // canCheck_ goes false just below, so a second click during the download does nothing.
    if (!offered_ || !canCheck_) return;
    set(canCheck_, Value::canCheckForUpdates, false);
    shownWindow().showProgress(0.0);
    worker_.async([this, configuration = configuration_, item = *offered_, cancelled = cancelled_] {
        double told = 0;
        const auto progress = [this, &told, cancelled](std::uint64_t received, std::uint64_t total) {
            const double fraction = static_cast<double>(received) / static_cast<double>(total);
            // After 0.25 was told, the next report comes at about 0.26. The final one passes
            // whatever the step, since it switches the window to the checking stage.
            if (fraction < told + progressStep && received < total) return;
            told = fraction;
            post([cancelled, fraction, done = received == total](SoftwareUpdater& updater) {
                if (!cancelled->load() && updater.window_)
                    updater.window_->showProgress(done ? std::nullopt : std::optional(fraction));
            });
        };
        auto result = UpdatePipeline::prepare(configuration, item, progress, cancelled.get());
        // std::function needs a callable that can be copied, so the result sits behind a shared
        // pointer and is moved out once.
        post([cancelled, result = std::make_shared<decltype(result)>(std::move(result))](SoftwareUpdater& updater) {
            if (!cancelled->load()) updater.prepared(std::move(*result));
            else if (auto* staged = std::get_if<UpdatePipeline::Prepared>(result.get())) staged->staging.remove();
        });
    });
}

void SoftwareUpdater::prepared(std::variant<UpdateRefusal, UpdatePipeline::Prepared> result) {
    if (const auto* refusal = std::get_if<UpdateRefusal>(&result)) {
        refused(*refusal, SoftwareUpdateWindow::installFailedText);
        return;
    }
    prepared_ = std::move(std::get<UpdatePipeline::Prepared>(result));
    // A copy, because installStaged() clears prepared_ and the version would go with it.
    const std::string version = prepared_->item.shortVersion;
    if (delegate) delegate->willInstall(version);
    if (delegate) delegate->willRelaunch();
    if (delegate) delegate->relaunchRequested();
}

void SoftwareUpdater::refused(UpdateRefusal refusal, const char* text) {
    // An automatic check that fails stays silent, but once an offer was shown its failure is shown
    // too. This has to be read before end() clears offered_.
    if (kind_ == Check::manual || offered_) shownWindow().showFailure(text, std::string(updateRefusalWords(refusal)));
    if (delegate) delegate->aborted(refusal);
    end();
}

void SoftwareUpdater::end() {
    offered_.reset();
    set(inProgress_, Value::sessionInProgress, false);
    set(canCheck_, Value::canCheckForUpdates, true);
    armTimer();
}

// "Later" and closing the window: an offer is dropped (nothing is fetched past the feed) and
// work under way is stopped; a staged update stays staged.
void SoftwareUpdater::later() {
    // Dismissing a result such as "OK" also lands here, after the session has ended, and must not
    // arm the timer or change anything.
    if (prepared_ || !inProgress_) return;
    cancelled_->store(true);
    end();
}

// False means either that nothing was staged or that the install was refused; relaunchProgram()
// tells them apart, as it names a program only after a try.
bool SoftwareUpdater::installStaged() {
    if (!prepared_) return false;
    const auto refusal = UpdatePipeline::install(configuration_, *prepared_);
    if (refusal) Diagnostics::record(Diagnostics::updateAborted(updateRefusalDomain, static_cast<std::int64_t>(*refusal)));
    prepared_->staging.remove();
    prepared_.reset();
    relaunchPending_ = true;
    return !refusal;
}

std::optional<std::string> SoftwareUpdater::relaunchProgram() const {
    if (!relaunchPending_) return std::nullopt;
    return configuration_.prefix + "/" + std::string(UpdateEntry::program);
}

void SoftwareUpdater::armTimer() {
    timer_.disconnect();
    const auto now = now_();
    const auto next = schedule_.nextCheck(started_, now);
    if (!next) return;
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(*next - now);
    // A check overdue by five seconds gives -5000 and is clamped to 0, so it runs at once. The
    // upper bound, about 24 days, keeps the value within an unsigned int.
    const auto milliseconds = static_cast<unsigned>(std::clamp<std::int64_t>(wait.count(), 0, INT32_MAX));
    timer_ = Glib::signal_timeout().connect(
        [this] {
            // If a session is under way the timer just lapses; end() arms it again.
            if (canCheck_ && !offered_) begin(Check::automatic);
            return false;
        },
        milliseconds);
}

void SoftwareUpdater::saveSchedule() { schedule_.save(schedulePath_); }

SoftwareUpdateWindow& SoftwareUpdater::shownWindow() {
    if (!window_) {
        window_ = std::make_unique<SoftwareUpdateWindow>();
        window_->onInstall = [this] { install(); };
        window_->onLater = [this] { later(); };
    }
    return *window_;
}

} // namespace lumvane
