#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include "Lumvane/Sheets/MarkCell.h"
#include "Lumvane/Sheets/NameFieldClip.h"
#include "Lumvane/Sheets/NameSheetFrame.h"
#include "Lumvane/Windows/Artwork.h"
#include "Lumvane/Windows/ManualLayout.h"
#include "LumvaneCore/Sessions/Project.h"
#include "LumvaneCore/Sessions/ProjectSettings.h"

namespace lumvane {

// Edits one project's name, icon and colour: a header of the project's mark beside a large name
// field, a row of the eight icons and a row of the eight colours, and a foot with the project's
// folder beside "Save". The keyboard walks the three rows while the caret stays in the name (Up,
// Down, Tab and Shift+Tab between them, Left and Right through a row); Return confirms, Escape and
// anything that ends the sheet otherwise answer nothing. It changes nothing itself; the caller
// holds it until the answer has come. One sheet serves one opening. Main thread only.
class ProjectSettingsSheet : public std::enable_shared_from_this<ProjectSettingsSheet> {
public:
    using Answer = std::function<void(std::optional<ProjectSettings>)>;

    // Lengths at 100 %.
    static constexpr double headerHeight = 49;
    static constexpr double bodyHeight = 18 + 18 + 2 * (14 + 7 + 38) + 16;

    static std::shared_ptr<ProjectSettingsSheet> make(const Project& project);
    ProjectSettingsSheet(const ProjectSettingsSheet&) = delete;
    ProjectSettingsSheet& operator=(const ProjectSettingsSheet&) = delete;

    // `then` runs exactly once, on a later turn after the sheet ended: with the confirmed settings
    // (the name exactly as typed), or with none.
    void show(Gtk::Window& over, Answer then);

    const ProjectSettings& settings() const { return settings_; }
    NameSheetFrame& frame() { return frame_; }
    const Glyph& mark() const { return mark_; }
    const std::vector<std::unique_ptr<MarkCell>>& icons() const { return icons_; }
    const std::vector<std::unique_ptr<MarkCell>>& colours() const { return colours_; }
    const Gtk::Label& iconLabel() const { return iconLabel_; }
    const Gtk::Label& colourLabel() const { return colourLabel_; }
    const Gtk::Label& folder() const { return folder_; }

private:
    explicit ProjectSettingsSheet(const Project& project);

    void buildHeader();
    void buildBody();
    void buildRow(std::vector<std::unique_ptr<MarkCell>>& row);
    void layOutBody(double width);
    void watchKeys();
    void watchCaret();
    bool pressed(guint keyval, Gdk::ModifierType modifiers);
    void chose(const MarkCell& cell);
    void redraw();
    void confirm();

    ProjectSettings settings_;
    Gtk::Entry field_;
    Gtk::Box header_;
    Glyph mark_;
    NameFieldClip clip_;
    ManualLayout body_;
    Gtk::Label iconLabel_;
    Gtk::Label colourLabel_;
    std::vector<std::unique_ptr<MarkCell>> icons_;
    std::vector<std::unique_ptr<MarkCell>> colours_;
    Gtk::Label folder_;
    std::optional<ProjectSettings> confirmed_;
    NameSheetFrame frame_; // goes before the views it holds
};

} // namespace lumvane
