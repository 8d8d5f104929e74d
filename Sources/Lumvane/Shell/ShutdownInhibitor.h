#pragma once

#include <functional>

#include <gio/gio.h>

namespace lumvane {

// The program's say in the system's shut down: a delay lock for "shutdown" taken from logind on
// the system bus, so that the system waits while the state is written and the sessions end, and
// the word that a shut down is under way. Without a system bus or logind there is no lock and no
// word, and nothing fails. The bus is reached and the lock asked for without waiting: the start
// goes on meanwhile, and the lock is held once logind has answered. Main thread only.
class ShutdownInhibitor {
public:
    // `preparing` runs when logind announces that the system is about to shut down or restart.
    explicit ShutdownInhibitor(std::function<void()> preparing);
    ~ShutdownInhibitor();
    ShutdownInhibitor(const ShutdownInhibitor&) = delete;
    ShutdownInhibitor& operator=(const ShutdownInhibitor&) = delete;

    bool holds() const { return lock_ >= 0; }
    // Lets the shut down go on; nothing once released.
    void release();

private:
    static void announced(GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parameters,
                          gpointer inhibitor);
    static void connected(GObject*, GAsyncResult* result, gpointer inhibitor);
    static void answered(GObject* bus, GAsyncResult* result, gpointer inhibitor);
    void takeLock();

    std::function<void()> preparing_;
    // Ends the calls still under way with the inhibitor, whose callbacks then touch nothing.
    GCancellable* cancellable_ = g_cancellable_new();
    GDBusConnection* bus_ = nullptr;
    bool released_ = false;
    unsigned subscription_ = 0;
    int lock_ = -1;
};

} // namespace lumvane
