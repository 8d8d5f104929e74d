#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/settings.h>
#include <gtkmm/window.h>

#include "Lumvane/Sheets/CommandPaletteSheet.h"
#include "Lumvane/Sheets/PaletteRowCell.h"
#include "Lumvane/Windows/WindowBackdrop.h"
#include "LumvaneCore/Commands/Keymap.h"
#include "Support/GtkLoop.h"

namespace lumvane::testing {

using PaletteEntry = CommandPalette::Entry;

// A session's entry: a place to go, grouped under the sessions.
inline PaletteEntry sessionEntry(std::string title, const std::optional<std::string>& subtitle = std::nullopt,
                                 bool isWaiting = false) {
    return PaletteEntry::reaching(CommandPalette::Destination::pane(Uuid::random()), std::move(title),
                                  subtitle, isWaiting, std::nullopt, std::nullopt, {}, false);
}

// An action's entry, with the action's key cap.
inline PaletteEntry actionEntry(Action action, std::optional<std::string> reason = std::nullopt,
                                std::optional<std::string> subtitle = std::nullopt) {
    return PaletteEntry::acting(action, std::nullopt, false, std::nullopt, std::move(subtitle), std::move(reason));
}

inline std::vector<PaletteEntry> sessionEntries(int count) {
    std::vector<PaletteEntry> entries;
    for (int index = 0; index < count; ++index)
        entries.push_back(sessionEntry("session " + std::to_string(index + 1)));
    return entries;
}

// A real window of a given content size, a palette over it and the answers it gave.
class PaletteStage {
public:
    // With a title band, the window stands on our backdrop with the band over its content.
    PaletteStage(int width, int height, double titleBand = 0) {
        Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme() = true;
        covered.set_default_size(width, height);
        if (titleBand > 0)
            WindowBackdrop::install(covered, terminal).titleBand = titleBand;
        else
            covered.set_child(terminal);
        covered.present();
        terminal.grab_focus();
        spinUntil([&] { return terminal.get_width() > 0; });
    }
    // The answer comes even for a sheet dropped while up, on a later turn: it is awaited here.
    ~PaletteStage() {
        sheet.reset();
        spinUntil([&] { return answers.size() == opened; }, std::chrono::seconds(2));
        covered.destroy();
    }
    PaletteStage(const PaletteStage&) = delete;
    PaletteStage& operator=(const PaletteStage&) = delete;

    void open(std::vector<PaletteEntry> entries, std::string context = "Commands for Settings") {
        sheet = CommandPaletteSheet::make(std::move(entries), Keymap::standard(), std::move(context));
        ++opened;
        sheet->show(covered, [this](std::optional<PaletteEntry> answer) { answers.push_back(std::move(answer)); });
        settle();
    }

    // Until the sheet's content and list stand at the sizes last asked for.
    void settle() {
        spinUntil([&] {
            auto& content = sheet->content();
            return content.get_width() > 0 && sheet->scroller().get_height() ==
                                                  static_cast<int>(std::lround(sheet->listHeight()));
        }, std::chrono::seconds(3));
        spinFor(std::chrono::milliseconds(30));
    }

    bool answered() const { return !answers.empty(); }

    Gtk::Window covered;
    Gtk::Entry terminal;
    std::shared_ptr<CommandPaletteSheet> sheet;
    std::vector<std::optional<PaletteEntry>> answers;
    std::size_t opened = 0;
};

} // namespace lumvane::testing
