/*
 * Stands in for the desktop's notification service on the session bus, so that a test can see what
 * the application posts and answer as a user would. Construction exports the object and then asks
 * for the well-known name; a test checks `owned` before relying on it. Incoming calls land in
 * `called`, which appends to `shown` or `closed` and replies, while `click` sends a signal the
 * other way. GDBus delivers those calls through the main context of the constructing thread, so
 * the loop has to run before the lists change.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <giomm/dbusaddress.h>
#include <giomm/dbusconnection.h>
#include <giomm/dbusintrospection.h>

namespace lumvane::testing {

// Serves as both the bus name and the interface name: `click` passes it as the signal's interface.
constexpr const char* serviceName = "org.freedesktop.Notifications";
constexpr const char* servicePath = "/org/freedesktop/Notifications";

// GDBus checks a call's arguments against these signatures before the handler runs, so `called`
// can read children by position and type.
constexpr const char* serviceInterface = R"(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/>
    </method>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
  </interface>
</node>)";

struct Banner {
    std::uint32_t id = 0;
    std::string summary;
    std::string body;
    // The action keys and labels, in pairs, as the application gave them.
    std::vector<std::string> actions;
};

// The desktop's notification service, as far as the application uses it.
class NotificationService {
public:
    NotificationService() {
        // A connection of its own rather than the process's shared one, so closing it in the
        // destructor leaves the shared one open.
        connection_ = Gio::DBus::Connection::create_for_address_sync(
            Gio::DBus::Address::get_for_bus_sync(Gio::DBus::BusType::SESSION),
            Gio::DBus::ConnectionFlags::AUTHENTICATION_CLIENT | Gio::DBus::ConnectionFlags::MESSAGE_BUS_CONNECTION);
        const auto node = Gio::DBus::NodeInfo::create_for_xml(serviceInterface);
        vtable_ = std::make_unique<Gio::DBus::InterfaceVTable>(sigc::mem_fun(*this, &NotificationService::called));
        // Registered before the name is requested, so whoever finds the name owned also finds the
        // object there.
        object_ = connection_->register_object(servicePath, node->lookup_interface(), *vtable_);
        const auto reply = connection_->call_sync(
            "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
            Glib::VariantContainerBase::create_tuple(
                {Glib::Variant<Glib::ustring>::create(serviceName), Glib::Variant<guint32>::create(4)}),
            "org.freedesktop.DBus");
        Glib::Variant<guint32> answer;
        reply.get_child(answer, 0);
        // Flag 4 asks not to be queued, and reply 1 means primary owner; when another connection
        // holds the name, this stays false.
        owned_ = answer.get() == 1;
    }
    ~NotificationService() {
        // The handler is bound to this object, so it is withdrawn first; closing the connection
        // then gives the name back to the bus.
        connection_->unregister_object(object_);
        connection_->close_sync();
    }

    bool owned() const { return owned_; }
    // One record per Notify call, in order of arrival; a replacement is appended too, and the
    // banner it replaces stays listed.
    std::vector<Banner> shown;
    std::vector<std::uint32_t> closed;

    // The user clicks the banner, or one of its buttons by its action key.
    void click(std::uint32_t id, const std::string& action = "default") {
        connection_->emit_signal(servicePath, serviceName, "ActionInvoked", {},
                                 Glib::VariantContainerBase::create_tuple({Glib::Variant<guint32>::create(id),
                                                                           Glib::Variant<Glib::ustring>::create(action)}));
    }

private:
    void called(const Glib::RefPtr<Gio::DBus::Connection>&, const Glib::ustring&, const Glib::ustring&,
                const Glib::ustring&, const Glib::ustring& method, const Glib::VariantContainerBase& parameters,
                const Glib::RefPtr<Gio::DBus::MethodInvocation>& invocation) {
        if (method == "Notify") {
            Glib::Variant<Glib::ustring> summary, body;
            Glib::Variant<guint32> replacing;
            Glib::Variant<std::vector<Glib::ustring>> actions;
            parameters.get_child(replacing, 1);
            parameters.get_child(summary, 3);
            parameters.get_child(body, 4);
            parameters.get_child(actions, 5);
            // Zero means a new banner, so ids start at 1. Calls replacing 0, 0 and 1 get the ids
            // 1, 2 and 1, and leave three records in `shown`.
            const std::uint32_t id = replacing.get() != 0 ? replacing.get() : ++next_;
            shown.push_back({id, summary.get(), body.get(), {}});
            for (const auto& each : actions.get())
                shown.back().actions.push_back(each.raw());
            invocation->return_value(Glib::VariantContainerBase::create_tuple(Glib::Variant<guint32>::create(id)));
        } else if (method == "CloseNotification") {
            Glib::Variant<guint32> id;
            parameters.get_child(id, 0);
            closed.push_back(id.get());
            invocation->return_value({});
        } else if (method == "GetCapabilities") {
            invocation->return_value(Glib::VariantContainerBase::create_tuple(
                Glib::Variant<std::vector<Glib::ustring>>::create({"actions", "body"})));
        } else {
            // Only GetServerInformation gets here, as GDBus refuses methods the interface does not
            // declare.
            invocation->return_value(Glib::VariantContainerBase::create_tuple(
                {Glib::Variant<Glib::ustring>::create("double"), Glib::Variant<Glib::ustring>::create("lumvane"),
                 Glib::Variant<Glib::ustring>::create("1"), Glib::Variant<Glib::ustring>::create("1.2")}));
        }
    }

    Glib::RefPtr<Gio::DBus::Connection> connection_;
    // Held as a member because it carries the handler's slot, which is needed as long as the
    // object is registered.
    std::unique_ptr<Gio::DBus::InterfaceVTable> vtable_;
    guint object_ = 0;
    bool owned_ = false;
    std::uint32_t next_ = 0;
};

} // namespace lumvane::testing
