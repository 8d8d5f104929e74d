/*
 * Asks logind over a private system bus connection for a descriptor that delays shutdown, and runs
 * a callback when shutdown is announced. The constructor starts the connection, connected()
 * subscribes to the signal and calls takeLock(), and answered() stores the descriptor. The lock is
 * held for as long as that descriptor stays open, so release() lets go by closing it. Callbacks
 * get a bare pointer to the inhibitor and must test for cancellation before using it.
 */
#include "Lumvane/Shell/ShutdownInhibitor.h"

#include <unistd.h>

#include <gio/gunixfdlist.h>

namespace lumvane {

namespace {

constexpr const char* logind = "org.freedesktop.login1";
constexpr const char* managerPath = "/org/freedesktop/login1";
constexpr const char* manager = "org.freedesktop.login1.Manager";
// A missing or stuck logind must not hold up the start for long.
constexpr int callMilliseconds = 2000;

} // namespace

ShutdownInhibitor::ShutdownInhibitor(std::function<void()> preparing) : preparing_(std::move(preparing)) {
    // A connection of its own: the shared one ends the process when the bus goes away.
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SYSTEM, nullptr, nullptr);
    // Without an address bus_ stays null and lock_ stays -1, so holds() answers false and the
    // destructor has nothing to unsubscribe.
    if (address != nullptr)
        g_dbus_connection_new_for_address(address,
                                          static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                            G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                          nullptr, cancellable_, &ShutdownInhibitor::connected, this);
    g_free(address);
}

ShutdownInhibitor::~ShutdownInhibitor() {
    // Comes first: a callback still pending runs after this object is gone, and the cancelled
    // error is what tells it to leave the pointer alone.
    g_cancellable_cancel(cancellable_);
    g_object_unref(cancellable_);
    release();
    if (bus_ == nullptr)
        return;
    g_dbus_connection_signal_unsubscribe(bus_, subscription_);
    // Closing is possible because no one else uses this connection; on a shared one it would cut
    // off the other users.
    g_dbus_connection_close_sync(bus_, nullptr, nullptr);
    g_object_unref(bus_);
}

void ShutdownInhibitor::connected(GObject*, GAsyncResult* result, gpointer inhibitor) {
    GError* error = nullptr;
    GDBusConnection* bus = g_dbus_connection_new_for_address_finish(result, &error);
    const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    g_clear_error(&error);
    if (bus == nullptr || cancelled)
        return;
    auto& self = *static_cast<ShutdownInhibitor*>(inhibitor);
    self.bus_ = bus;
    // Subscribed before the lock is asked for, so the announcement is heard even if logind refuses
    // the lock.
    self.subscription_ = g_dbus_connection_signal_subscribe(bus, logind, manager, "PrepareForShutdown", managerPath,
                                                            nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                            &ShutdownInhibitor::announced, inhibitor, nullptr);
    self.takeLock();
}

// "delay" holds the shutdown back for a limited time that logind sets, whereas "block" would
// forbid it. A refused or timed out call leaves lock_ at -1.
void ShutdownInhibitor::takeLock() {
    g_dbus_connection_call_with_unix_fd_list(
        bus_, logind, managerPath, manager, "Inhibit",
        g_variant_new("(ssss)", "shutdown", "Lumvane", "Saving the sessions and ending them", "delay"),
        G_VARIANT_TYPE("(h)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, callMilliseconds, nullptr, cancellable_,
        &ShutdownInhibitor::answered, this);
}

void ShutdownInhibitor::answered(GObject* bus, GAsyncResult* result, gpointer inhibitor) {
    GUnixFDList* descriptors = nullptr;
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_with_unix_fd_list_finish(G_DBUS_CONNECTION(bus), &descriptors, result, &error);
    const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    g_clear_error(&error);
    if (reply != nullptr && descriptors != nullptr && !cancelled) {
        auto& self = *static_cast<ShutdownInhibitor*>(inhibitor);
        gint32 index = -1;
        // The reply carries a position in the descriptor list, not a descriptor: 0 means the first
        // one in the list.
        g_variant_get(reply, "(h)", &index);
        // A duplicate that closes on exec: the sessions' programs never hold the lock.
        self.lock_ = g_unix_fd_list_get(descriptors, index, nullptr);
        // Let go already: the lock that came late goes at once.
        if (self.released_)
            self.release();
    }
    if (reply != nullptr)
        g_variant_unref(reply);
    if (descriptors != nullptr)
        g_object_unref(descriptors);
}

void ShutdownInhibitor::release() {
    // Set even when no lock is held yet, so that answered() can close one that arrives later.
    released_ = true;
    if (lock_ < 0)
        return;
    ::close(lock_);
    // Keeps a second call from closing the same number again, which may by then belong to another
    // file.
    lock_ = -1;
}

void ShutdownInhibitor::announced(GDBusConnection*, const char*, const char*, const char*, const char*,
                                  GVariant* parameters, gpointer inhibitor) {
    // The signal carries true before a shutdown and false when it is over or called off.
    // Parameters of another type leave this FALSE, so the callback does not run.
    gboolean starting = FALSE;
    if (g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)")))
        g_variant_get(parameters, "(b)", &starting);
    auto& self = *static_cast<ShutdownInhibitor*>(inhibitor);
    if (starting && self.preparing_)
        self.preparing_();
}

} // namespace lumvane
