#include "Lumvane/Model/Notifier.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include <giomm/dbusconnection.h>
#include <giomm/notification.h>
#include <glibmm/main.h>
#include <glibmm/variant.h>

namespace lumvane {

namespace {

// The services that show what the application sends: the desktop's own, or the portal-side one.
constexpr std::array services{"org.freedesktop.Notifications", "org.gtk.Notifications"};

using Names = std::optional<std::vector<Glib::ustring>>;

// Asks the bus for a list of names (the owned ones, or those it can start); none on an error.
void askBus(const Glib::RefPtr<Gio::DBus::Connection>& connection, const char* method,
            std::function<void(Names)> answer) {
    connection->call(
        "/org/freedesktop/DBus", "org.freedesktop.DBus", method, Glib::VariantContainerBase(),
        [connection, answer = std::move(answer)](const Glib::RefPtr<Gio::AsyncResult>& result) {
            try {
                const auto reply = connection->call_finish(result);
                Glib::Variant<std::vector<Glib::ustring>> names;
                reply.get_child(names, 0);
                answer(names.get());
            } catch (const Glib::Error&) {
                answer(std::nullopt);
            }
        },
        "org.freedesktop.DBus");
}

// The desktop's banners have a title and a body but no subtitle line: the session's name leads the
// body, on a line above the sentence.
std::string body(const WaitingNotice::Words& words) {
    return words.subtitle.empty() ? words.body : words.subtitle + "\n" + words.body;
}

bool namesAService(const Names& names) {
    return names && std::ranges::any_of(*names, [](const Glib::ustring& name) {
               return std::ranges::find(services, name.raw()) != services.end();
           });
}

} // namespace

Notifier::Notifier(Glib::RefPtr<Gio::Application> application, Now now, Recording record)
    : application_(std::move(application)), now_(std::move(now)), record_(std::move(record)) {
    if (!application_)
        return;
    application_->add_action_with_parameter(openAction, Glib::VARIANT_TYPE_STRING,
                                            [self = Self(self_)](const Glib::VariantBase& target) {
                                                if (const auto held = self.lock())
                                                    (*held)->opened(target);
                                            });
}

Notifier::~Notifier() {
    if (application_)
        application_->remove_action(openAction);
}

bool Notifier::hasCentre() const {
    return application_ && application_->is_registered() && application_->get_dbus_connection();
}

void Notifier::post(const WaitingNotice::Words& words, const Uuid& session) {
    if (!hasCentre() || !ledger_.bannersOn)
        return;
    const std::string id = session.uuidString();
    auto notification = Gio::Notification::create(words.title);
    notification->set_body(body(words));
    notification->set_default_action_variant(std::string("app.") + openAction, Glib::Variant<Glib::ustring>::create(id));
    const Ticket ticket = ledger_.issue(session);
    Glib::signal_idle().connect_once(
        [self = Self(self_), ticket, notification, session] {
            if (const auto held = self.lock())
                (*held)->deliver(ticket, notification, session);
        },
        Glib::PRIORITY_DEFAULT);
}

void Notifier::deliver(const Ticket& ticket, const Glib::RefPtr<Gio::Notification>& notification, const Uuid& session) {
    if (!ledger_.isCurrent(ticket) || !hasCentre())
        return;
    if (const auto event = authorizationLog_.answered(true); event && record_)
        record_(*event);
    if (ledger_.admit(ticket, now_()))
        application_->send_notification(session.uuidString(), notification);
    readPermission();
}

void Notifier::withdraw(const Uuid& session) {
    ledger_.withdraw(session);
    if (!hasCentre())
        return;
    application_->withdraw_notification(session.uuidString());
    withdrawAgainLater(session);
}

// The application can take a banner back only once the centre's answer to the post has numbered
// it; a withdrawal that comes sooner finds nothing and the banner would stay. Asking again when
// the centre has long answered closes it, unless the session was posted again meanwhile.
void Notifier::withdrawAgainLater(const Uuid& session) {
    Glib::signal_timeout().connect_once(
        [self = Self(self_), session] {
            const auto held = self.lock();
            if (held && !(*held)->ledger_.current.contains(session) && (*held)->hasCentre())
                (*held)->application_->withdraw_notification(session.uuidString());
        },
        answerTime);
}

void Notifier::setBanners(bool on) { ledger_.setBanners(on); }

// Allowed while a service owns or can start one of the notification names; unknown otherwise,
// since a service may still come.
void Notifier::readPermission() {
    if (!hasCentre())
        return;
    const auto number = permissionReads_.begin();
    const auto connection = application_->get_dbus_connection();
    const Self self = self_;
    askBus(connection, "ListNames", [self, number, connection](Names owned) {
        if (namesAService(owned)) {
            if (const auto held = self.lock())
                (*held)->permissionRead(number, WaitingNotice::Permission::allowed);
            return;
        }
        askBus(connection, "ListActivatableNames", [self, number](Names startable) {
            if (const auto held = self.lock())
                (*held)->permissionRead(number, namesAService(startable) ? std::optional(WaitingNotice::Permission::allowed)
                                                                         : std::nullopt);
        });
    });
}

void Notifier::permissionRead(std::uint64_t number, std::optional<WaitingNotice::Permission> permission) {
    if (permissionReads_.answered(number, permission) && onPermission)
        onPermission();
}

void Notifier::opened(const Glib::VariantBase& target) const {
    if (!target.is_of_type(Glib::VARIANT_TYPE_STRING))
        return;
    const auto text = Glib::VariantBase::cast_dynamic<Glib::Variant<Glib::ustring>>(target).get();
    if (const auto session = Uuid::parse(text.raw()); session && onOpen)
        onOpen(*session);
}

} // namespace lumvane
