/*
 * Turns a session kind into the resource path of its drawing, or into none with a logged reason.
 * load() goes from name to folder to existence to a trial decoding and stops at the first step
 * that fails. The finder and its answer live in function statics shared by all callers, and
 * findWith() replaces the first and clears the second.
 */
#include "Lumvane/Sheets/SessionKindMarks.h"

#include <gdkmm/pixbuf.h>
#include <gio/gio.h>

#include "Lumvane/Windows/Artwork.h"
#include "LumvaneCore/State/Diagnostics.h"

namespace lumvane {

namespace {

SessionKindMarks::Finder& finder() {
    static SessionKindMarks::Finder chosen = SessionKindMarks::bundled;
    return chosen;
}

// The outer optional tells whether the finder has been asked, the inner one what it answered. An
// answer of none is thus kept too and not asked for again.
std::optional<std::optional<std::string>>& found() {
    static std::optional<std::optional<std::string>> folder;
    return folder;
}

void missing(std::string detail) {
    Diagnostics::record(Diagnostics::resourceMissing("session mark", Diagnostics::Category::session, std::move(detail)));
}

bool exists(const std::string& path) {
    return g_resources_get_info(path.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr, nullptr, nullptr);
}

// Drawn once at the mark's size by the same loader that draws it on screen.
bool draws(const std::string& path) {
    try {
        return static_cast<bool>(Gdk::Pixbuf::create_from_resource(path, 16, 16, true));
    } catch (const Glib::Error&) {
        // Decoding reports failure by throwing; here that only means the mark is left out.
        return false;
    }
}

} // namespace

std::optional<std::string> SessionKindMarks::bundled() {
    const std::string folder = Artwork::resource("Resources");
    char** children = g_resources_enumerate_children(folder.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
    // Null means there is no such folder. The list serves only as proof and is freed at once.
    if (children == nullptr)
        return std::nullopt;
    g_strfreev(children);
    return folder;
}

void SessionKindMarks::findWith(Finder chosen) {
    finder() = std::move(chosen);
    found().reset();
}

const std::optional<std::string>& SessionKindMarks::folder() {
    // An empty finder counts as finding nothing, since calling it would throw.
    if (!found())
        found() = finder() ? finder()() : std::nullopt;
    return *found();
}

std::optional<std::string> SessionKindMarks::imageName(SessionKind kind) {
    if (kind == SessionKind::terminal)
        return std::nullopt;
    return "kind-" + std::string(rawValue(kind));
}

std::optional<std::string> SessionKindMarks::load(SessionKind kind) {
    // The terminal leaves here, before any look-up, so it logs nothing.
    const auto name = imageName(kind);
    if (!name)
        return std::nullopt;
    const std::string file = *name + ".svg";
    const auto& within = folder();
    if (!within) {
        missing(file + ": no resource bundle beside the app");
        return std::nullopt;
    }
    const std::string path = *within + "/" + file;
    if (!exists(path)) {
        missing(file + ": not in " + *within);
        return std::nullopt;
    }
    if (!draws(path)) {
        missing(path + ": not an image this system can draw");
        return std::nullopt;
    }
    return path;
}

} // namespace lumvane
