#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gdkmm/contentprovider.h>

#include "LumvaneCore/Foundation/Uuid.h"

namespace lumvane {

// What a session line or a project header carries while it is dragged out of the list, and the
// drag state the list's lines and drop places share. GDK sets the refusal cursor itself from what
// each destination answers, so the shared state is flags only. Main thread only.
struct SidebarDragging {
    SidebarDragging() = delete;

    struct Carried {
        enum class Kind { session, project };
        Kind kind = Kind::session;
        Uuid id;
        static Carried session(Uuid id) { return {Kind::session, id}; }
        static Carried project(Uuid id) { return {Kind::project, id}; }
        friend bool operator==(const Carried&, const Carried&) = default;
    };

    // The application identifier followed by ".session" and ".project"; `types` has both, the
    // session's first.
    static const std::string& sessionType();
    static const std::string& projectType();
    static const std::vector<std::string>& types();

    // One item of the type of its case holding the id's upper-case text, and nothing else.
    static Glib::RefPtr<Gdk::ContentProvider> item(const Carried& carried);
    // A session text that is a UUID wins; else a project text that is one; else nothing.
    static std::optional<Carried> carried(const std::optional<std::string>& sessionText,
                                          const std::optional<std::string>& projectText);
    // The values drop targets of carried sessions and projects load: the UUID text, read from the
    // session or the project type, which is all a target of these types is offered.
    static GType sessionValueType();
    static GType projectValueType();
    // The project a loaded value of the project's type names.
    static std::optional<Uuid> project(const GValue* value);
    // What a loaded value of either type names.
    static std::optional<Carried> carried(const GValue* value);

    // Reads what a provider carries, on later turns of the main loop.
    static void read(const Glib::RefPtr<Gdk::ContentProvider>& content,
                     std::function<void(std::optional<Carried>)> then);

    // Set by a project header while its drag is under way; the workspace dots take drops only then.
    static inline bool aProjectIsInTheAir = false;
    static bool aRefusalIsStanding() { return refusal_; }

    // A line or header is about to begin its drag.
    static void theCarryBegins() { refusal_ = false; }
    // A destination refused the drag, took it, or saw one of the list's items leave it.
    static void aDropIsRefused() { refusal_ = true; }
    static void aDropIsWelcome() { refusal_ = false; }
    static void theDragHasLeft() { refusal_ = true; }
    // The line's or header's drag ended, whatever its outcome.
    static void theDragHasEnded() { refusal_ = false; }

private:
    static inline bool refusal_ = false;
};

} // namespace lumvane
