/*
 * Plays a D-Bus service inside the test's own process. The constructor starts a thread that
 * connects, registers the objects and asks for the name, and it returns only when that is done, so
 * a test may call the service at once. From then on the thread's loop receives the calls, records
 * each method's name and passes the call to the test's callback, which has to answer the
 * invocation. Signals go out over the same connection from whichever thread calls emit. The
 * destructor stops the loop, and the thread takes everything down before it is joined.
 */
#pragma once

#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gio/gio.h>

namespace lumvane::testing {

// A service of the test's own on a bus given by its address: objects of one interface each under a
// well-known name, their methods answered by the test, their signals emitted from the name's owner.
// It runs on a thread and main context of its own, so that a program under test in this process may
// call it synchronously from the main thread.
class BusService {
public:
    // A method call, answered on the service's thread.
    using Called = std::function<void(const std::string& method, GVariant* parameters, GDBusMethodInvocation*)>;
    // The introspection is D-Bus XML that must parse and hold an interface; only its first one is
    // registered.
    struct Object {
        std::string path;
        std::string introspection;
    };

    // The thread may use address and name by reference because start() is done with them before
    // the constructor stops waiting.
    BusService(const std::string& address, const std::string& name, std::vector<Object> objects, Called called)
        : called_(std::move(called)) {
        std::promise<void> ready;
        thread_ = std::thread([&, objects = std::move(objects)] {
            context_ = g_main_context_new();
            // Must come before start(): GDBus delivers an object's calls to the context that was
            // the thread's default when the object was registered.
            g_main_context_push_thread_default(context_);
            loop_ = g_main_loop_new(context_, FALSE);
            start(address, name, objects);
            // Also reached when start() failed, so the constructor does not hang; owned() then
            // stays false.
            ready.set_value();
            g_main_loop_run(loop_);
            stop();
            g_main_context_pop_thread_default(context_);
            g_main_loop_unref(loop_);
            g_main_context_unref(context_);
        });
        ready.get_future().wait();
    }
    ~BusService() {
        // The quit runs as a source of the service's own context. Called directly, it would be
        // lost if the thread had not yet entered g_main_loop_run, and the join would wait forever.
        g_main_context_invoke(
            context_,
            +[](gpointer loop) -> gboolean {
                g_main_loop_quit(static_cast<GMainLoop*>(loop));
                return G_SOURCE_REMOVE;
            },
            loop_);
        thread_.join();
    }
    BusService(const BusService&) = delete;
    BusService& operator=(const BusService&) = delete;

    // Needs no lock, since start() sets the value before the constructor returns and nothing
    // changes it later.
    bool owned() const { return owned_; }
    // The methods called so far, in order.
    std::vector<std::string> calls() const {
        const std::lock_guard<std::mutex> held(lock_);
        return calls_;
    }

    // Emits a signal from the name's owner, its parameters taken.
    void emit(const std::string& path, const std::string& interface, const std::string& signal,
              GVariant* parameters) const {
        // Needs an open connection, which owned() implies. With no destination named, the signal
        // goes to every client on the bus that subscribed to it.
        g_dbus_connection_emit_signal(connection_, nullptr, path.c_str(), interface.c_str(), signal.c_str(), parameters,
                                      nullptr);
        // The signal is only queued until here; the flush returns once it has been written out.
        g_dbus_connection_flush_sync(connection_, nullptr, nullptr);
    }

private:
    void start(const std::string& address, const std::string& name, const std::vector<Object>& objects) {
        connection_ = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        if (connection_ == nullptr)
            return;
        static const GDBusInterfaceVTable vtable{&BusService::call, nullptr, nullptr, {}};
        for (const Object& object : objects) {
            GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(object.introspection.c_str(), nullptr);
            registered_.push_back(g_dbus_connection_register_object(connection_, object.path.c_str(),
                                                                    node->interfaces[0], &vtable, this, nullptr,
                                                                    nullptr));
            // The registration holds its own reference to the interface, so the parsed node can
            // go.
            g_dbus_node_info_unref(node);
        }
        // The name is asked for after the objects are registered, so a client that sees it appear
        // finds them there.
        GVariant* reply = g_dbus_connection_call_sync(connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", "RequestName",
                                                      g_variant_new("(su)", name.c_str(), 4u), G_VARIANT_TYPE("(u)"),
                                                      G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        if (reply != nullptr) {
            guint32 answer = 0;
            g_variant_get(reply, "(u)", &answer);
            // A failed call or any answer other than 1 leaves the name not owned.
            owned_ = answer == 1;
            g_variant_unref(reply);
        }
    }
    void stop() {
        if (connection_ == nullptr)
            return;
        for (const unsigned object : registered_)
            g_dbus_connection_unregister_object(connection_, object);
        g_dbus_connection_close_sync(connection_, nullptr, nullptr);
        g_object_unref(connection_);
    }

    static void call(GDBusConnection*, const char*, const char*, const char*, const char* method, GVariant* parameters,
                     GDBusMethodInvocation* invocation, gpointer data) {
        auto& self = *static_cast<BusService*>(data);
        {
            // The lock is let go before the callback runs, so the callback may itself read calls()
            // without a deadlock.
            const std::lock_guard<std::mutex> held(self.lock_);
            self.calls_.push_back(method);
        }
        self.called_(method, parameters, invocation);
    }

    Called called_;
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    GDBusConnection* connection_ = nullptr;
    std::vector<unsigned> registered_;
    bool owned_ = false;
    mutable std::mutex lock_; // guards calls_
    std::vector<std::string> calls_;
    std::thread thread_;
};

} // namespace lumvane::testing
