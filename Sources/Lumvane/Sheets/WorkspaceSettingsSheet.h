#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include <gtkmm/box.h>
#include <gtkmm/entry.h>

#include "Lumvane/Sheets/NameSheetFrame.h"
#include "Lumvane/Sheets/RemovalRow.h"
#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/Sessions/WorkspaceSettings.h"

namespace lumvane {

// Renames or removes one workspace: its name in a large field over a line counting its projects
// and running sessions, then (unless it is the only workspace) the "Remove workspace" row, and the
// foot naming Return. The caller re-reads the workspace every half second through `reconsider`;
// what was typed survives, and a beat that changes nothing touches no view. Return saves the name,
// or removes the workspace with the keyboard on the row; a press on the row removes it while that
// is possible; Escape answers nothing. It changes nothing itself. Main thread only.
class WorkspaceSettingsSheet : public std::enable_shared_from_this<WorkspaceSettingsSheet> {
public:
    struct Removed {
        Uuid workspace;
        friend bool operator==(const Removed&, const Removed&) = default;
    };
    using Answer = std::variant<WorkspaceSettings, Removed>;
    using Then = std::function<void(std::optional<Answer>)>;
    // The workspace's settings as the model stands now; none once it is gone.
    using Reading = std::function<std::optional<WorkspaceSettings>()>;

    // What the sheet shows, compared as a whole before any view is touched.
    struct Drawn {
        std::string summary;
        std::optional<std::string> note;
        bool available = false;
        bool hasKeyboard = false;
        friend bool operator==(const Drawn&, const Drawn&) = default;
    };

    static std::shared_ptr<WorkspaceSettingsSheet> make(WorkspaceSettings settings, Reading asItStandsNow);
    WorkspaceSettingsSheet(const WorkspaceSettingsSheet&) = delete;
    WorkspaceSettingsSheet& operator=(const WorkspaceSettingsSheet&) = delete;

    // `then` runs exactly once, on a later turn after the sheet ended.
    void show(Gtk::Window& over, Then then);
    // The facts read again, keeping what was typed; drawn only where they changed.
    void reconsider();

    const WorkspaceSettings& settings() const { return settings_; }
    NameSheetFrame& frame() { return frame_; }
    RemovalRow* removal() { return removal_.get(); }
    // How many times the views were drawn: a beat that changes nothing leaves it.
    int draws() const { return draws_; }

private:
    WorkspaceSettingsSheet(WorkspaceSettings settings, Reading asItStandsNow);

    void watchKeys();
    bool pressed(guint keyval, Gdk::ModifierType modifiers);
    void watchCaret();
    Drawn drawing() const;
    void redraw();
    void saved();
    void remove();

    WorkspaceSettings settings_;
    Reading asItStandsNow_;
    Gtk::Entry field_;
    std::unique_ptr<RemovalRow> removal_;
    Gtk::Box band_;
    std::optional<Answer> answer_;
    std::optional<Drawn> drawn_;
    int draws_ = 0;
    NameSheetFrame frame_; // goes before the views it holds
};

} // namespace lumvane
