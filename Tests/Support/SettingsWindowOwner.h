/*
 * Wires a settings window's callbacks so that a test can drive its controls and see what came of
 * it. Each change a control asks for runs through `report`, which logs it, alters the window's
 * settings in place and redraws; permission reads and closes are only recorded. The callbacks hold
 * `this`, so the owner must stay where it was made.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/SettingsWindow/SettingsWindow.h"
#include "Support/GtkLoop.h"

namespace lumvane::testing {

// The settings window with an owner that applies every report to its settings and hands them
// back, as the program's model does, and keeps a receipt of each callback.
struct SettingsWindowOwner {
    std::unique_ptr<SettingsWindow> window;
    std::vector<std::string> reports;
    int permissionReads = 0;
    std::vector<bool> closes; // whether the window was active, per close

    explicit SettingsWindowOwner(AppSettings settings = {}, std::shared_ptr<SettingsUpdates> updater = nullptr)
        : window(std::make_unique<SettingsWindow>(settings, std::move(updater))) {
        SettingsWindow& shown = *window;
        shown.setTextSize = [this](TerminalTextSize size) {
            report("size " + std::to_string(size.points()), [size](AppSettings& settings) { settings.textSize = size; });
        };
        shown.setFontFamily = [this](std::optional<std::string> family) {
            report("family " + family.value_or("none"), [family](AppSettings& settings) { settings.fontFamily = family; });
        };
        shown.setInterfaceScale = [this](InterfaceScale scale) {
            report("scale " + std::to_string(scale.percent),
                   [scale](AppSettings& settings) { settings.interfaceScale = scale; });
        };
        shown.resetAppearance = [this] {
            report("reset", [](AppSettings& settings) { static_cast<void>(settings.resetAppearance()); });
        };
        shown.setWaitingBanners = [this](bool on) {
            report(on ? "banners on" : "banners off", [on](AppSettings& settings) { settings.waitingBanners = on; });
        };
        shown.readPermission = [this] { ++permissionReads; };
        shown.onClose = [this](bool wasKey) { closes.push_back(wasKey); };
    }

    // The interface size is shared across the process, so a scale of 125 set in one test would
    // otherwise carry into the next.
    ~SettingsWindowOwner() { InterfaceSize::shared().set(InterfaceScale{}); }

    // The settings change first because the shared size is then read from them. The redraw comes
    // last, once the new size and the stored family are both in place.
    template <typename Change>
    void report(std::string words, Change change) {
        reports.push_back(std::move(words));
        change(window->settings);
        InterfaceSize::shared().set(window->settings.interfaceScale);
        window->storedFamilyChanged();
        window->redraw();
    }

    // Shown and allocated at the size it fitted to.
    bool open() {
        window->show(nullptr);
        return spinUntil([&] { return window->root().get_width() > 0 && window->root().get_height() > 0; });
    }

    // Empties the log too, so a second call gives only what came after the first.
    std::vector<std::string> takeReports() { return std::exchange(reports, {}); }
};

} // namespace lumvane::testing
