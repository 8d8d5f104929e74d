#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <giomm/application.h>
#include <glibmm/refptr.h>

#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/ProgramOutput/WaitingNotice.h"
#include "LumvaneCore/State/Diagnostics.h"

namespace lumvane {

// The banners of waiting sessions, one per session, on the desktop's notification service through
// the application. There is a service to talk to only while the application is registered on a
// bus. The desktop asks no permission: showing banners is granted, which is logged once; what the
// settings window reads as the permission is whether a notification service runs or can be
// started. Main thread only; nothing it schedules outlives it.
class Notifier {
public:
    using Clock = WaitingNotice::Ledger::Clock;
    using Now = std::function<Clock::time_point()>;
    using Recording = std::function<void(const Diagnostics::Event&)>;

    // The application action a banner's click runs, with the session's stored id text.
    static constexpr const char* openAction = "open-session";

    // Installs the click action on the application.
    explicit Notifier(Glib::RefPtr<Gio::Application> application, Now now = Clock::now,
                      Recording record = Diagnostics::record);
    ~Notifier();
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;

    // The session of a banner the user clicked.
    std::function<void(const Uuid&)> onOpen;
    // The permission read changed.
    std::function<void()> onPermission;

    // Posts or replaces the session's banner on the next turn of the main loop, within the rate
    // limit; a withdraw before then keeps it from showing.
    void post(const WaitingNotice::Words& words, const Uuid& session);
    void withdraw(const Uuid& session);
    void readPermission();
    void setBanners(bool on);
    const std::optional<WaitingNotice::Permission>& permission() const { return permissionReads_.latest; }

private:
    using Self = std::weak_ptr<Notifier*>;
    using Ticket = WaitingNotice::Ledger::Ticket;

    // Milliseconds within which the centre surely answers a post.
    static constexpr unsigned answerTime = 1000;

    bool hasCentre() const;
    void withdrawAgainLater(const Uuid& session);
    void deliver(const Ticket& ticket, const Glib::RefPtr<Gio::Notification>& notification, const Uuid& session);
    void opened(const Glib::VariantBase& target) const;
    void permissionRead(std::uint64_t number, std::optional<WaitingNotice::Permission> permission);

    Glib::RefPtr<Gio::Application> application_;
    Now now_;
    Recording record_;
    WaitingNotice::Ledger ledger_;
    Diagnostics::AuthorizationLog authorizationLog_;
    WaitingNotice::PermissionReads permissionReads_;
    std::shared_ptr<Notifier*> self_ = std::make_shared<Notifier*>(this);
};

} // namespace lumvane
