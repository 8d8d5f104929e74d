#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Lumvane/SettingsWindow/SettingsFontPicker.h"
#include "LumvaneCore/State/FontList.h"

namespace lumvane::testing {

// The test font set: two installed families, and a chosen one that is not installed.
inline FontList testFonts(std::vector<std::string> installed = {"DejaVu Sans Mono", "DejaVu Sans"},
                          std::optional<std::string> chosen = "Nowhere Mono") {
    return FontList(std::move(installed), std::move(chosen), {});
}

// Applies what the picker reports to its font list and shows the list again, as the settings
// window does, and keeps what it was told.
struct FontPickerOwner {
    SettingsFontPicker& picker;
    FontList list;
    std::vector<std::string> edits;
    std::vector<std::uint16_t> presses; // virtual key codes offered to the owner
    std::vector<FontList::Row> picks;

    FontPickerOwner(SettingsFontPicker& shown, FontList fonts) : picker(shown), list(std::move(fonts)) {
        picker.edited = [this](const std::string& text) {
            edits.push_back(text);
            list.setFilter(text);
            picker.show(list);
        };
        picker.pressed = [this](const LocalKeyboardView::Press& press) {
            if (!press.code)
                return false;
            presses.push_back(*press.code);
            const FontList::Answer answer = list.press(*press.code, press.held, false);
            picker.show(list);
            return answer != FontList::Answer::field;
        };
        picker.pick = [this](const FontList::Row& row) {
            picks.push_back(row);
            list.use(row);
            picker.show(list);
        };
        picker.show(list);
    }
};

} // namespace lumvane::testing
