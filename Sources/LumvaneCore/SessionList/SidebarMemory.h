#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "LumvaneCore/State/StoreFile.h"

namespace lumvane {

// Whether the session list column shows, and its width, between runs, in sidebar.json:
// {"showing": boolean, "width": number}, "width" left out while none was chosen. A change is
// written at once; a failed write is tried again by the next one.
class SidebarMemory {
public:
    static constexpr std::string_view fileName = "sidebar.json";
    static constexpr std::string_view showingKey = "SidebarShowing";
    static constexpr std::string_view widthKey = "SidebarWidth";
    // Set for a program run with a home folder of its own, whose old preferences are not its own.
    static constexpr std::string_view fixedHomeVariable = "CFFIXED_USER_HOME";

    // The values taken over from an older program's preferences.
    struct Carried {
        std::optional<bool> showing;
        std::optional<double> width;
        friend bool operator==(const Carried&, const Carried&) = default;
    };
    // A stored preference value, which tells a boolean from a number.
    using Preference = std::variant<bool, std::int64_t, double, std::string>;
    using Reading = std::function<std::optional<Preference>(std::string_view key)>;
    using Environment = std::map<std::string, std::string, std::less<>>;

    // The carry-over is asked only when there is no file.
    SidebarMemory(std::string path, const std::function<std::optional<Carried>()>& carriedOver);

    static std::string defaultPath();
    static std::string brokenFile(std::string_view path) { return StateFile::brokenFile(path); }
    // The older preferences: a showing stored as a boolean and a width stored as a number; none
    // at all for a run with its own home folder.
    static std::optional<Carried> carriedOver(const Reading& reading, const Environment& environment);
    // This system keeps no preferences of an older program, so nothing is carried over.
    static std::optional<Carried> ownersCarriedOver() { return std::nullopt; }

    bool showing() const { return showing_; }
    const std::optional<double>& width() const { return width_; }
    const std::string& path() const { return file_.path(); }

    // Keep the value, also when writing fails; whether it is on disk afterwards.
    [[nodiscard]] bool rememberShowing(bool showing);
    // A width that is not finite is refused (false): JSON cannot hold it.
    [[nodiscard]] bool rememberWidth(double width);

private:
    bool write();

    bool showing_ = false;
    std::optional<double> width_;
    StoreFile file_;
};

} // namespace lumvane
