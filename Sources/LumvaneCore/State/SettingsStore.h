#pragma once

#include <concepts>
#include <string>
#include <string_view>

#include "LumvaneCore/State/AppSettings.h"
#include "LumvaneCore/State/StoreFile.h"

namespace lumvane {

// The user's settings in settings.json. Opened once at launch; when there is no settings.json yet,
// the text size of the older text-size.json is carried over and written at the next state write.
class SettingsStore {
public:
    static constexpr std::string_view fileName = "settings.json";
    // The older file that held only the text size; read when settings.json is missing, never
    // written, moved or removed.
    static constexpr std::string_view legacyFileName = "text-size.json";

    explicit SettingsStore(std::string path);

    // settings.json in the state folder, worked out afresh at each call.
    static std::string defaultPath();
    // Where an unreadable file at the path would be moved aside to.
    static std::string brokenFile(std::string_view path) { return StateFile::brokenFile(path); }

    const AppSettings& settings() const { return settings_; }

    // Applies the edit to a copy and keeps the result only when it differs; whether it did. An empty
    // font family counts as none.
    template <std::invocable<AppSettings&> Edit>
    [[nodiscard]] bool change(Edit&& edit) {
        AppSettings edited = settings_;
        edit(edited);
        // An empty family is written as none and read back so: hold none now, so that the settings
        // in use are the ones the next launch reads.
        if (edited.fontFamily && edited.fontFamily->empty()) edited.fontFamily.reset();
        if (edited == settings_) return false;
        settings_ = std::move(edited);
        file_.markChanged();
        return true;
    }

    // Writes settings.json when the settings changed; whether it wrote.
    [[nodiscard]] bool writeIfNeeded();

    bool needsWriting() const { return file_.needsWriting(); }
    const std::string& path() const { return file_.path(); }
    bool unpreserved() const { return file_.unpreserved(); }

private:
    AppSettings settings_;
    StoreFile file_;
};

} // namespace lumvane
