/*
 * Loads the settings once in the constructor, then writes them back only when marked changed.
 */
#include "LumvaneCore/State/SettingsStore.h"

#include <filesystem>

namespace lumvane {

namespace {

std::string legacyPath(const std::string& settingsPath) {
    return (std::filesystem::path(settingsPath).parent_path() / SettingsStore::legacyFileName).string();
}

} // namespace

SettingsStore::SettingsStore(std::string path) : file_(std::move(path)) {
    if (auto decoded = file_.open(&AppSettings::decoded)) {
        settings_ = std::move(*decoded);
        return;
    }
    // Only a missing file allows the carry-over; after any other failed opening the defaults stand
    // and the older file is not read.
    if (file_.opening() != StoreFile::Opening::missing) return;
    if (const auto carried = TerminalTextSize::stored(legacyPath(file_.path()))) {
        settings_.textSize = *carried;
        // Without this mark the carried size would not count as a change to write.
        file_.markChanged();
    }
}

std::string SettingsStore::defaultPath() { return StateFile::path(fileName); }

bool SettingsStore::writeIfNeeded() {
    return file_.writeIfNeeded([this] { return settings_.encoded(); });
}

} // namespace lumvane
