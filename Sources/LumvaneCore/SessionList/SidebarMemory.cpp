/*
 * Reads the column's state once at construction and writes it back whenever a remembered value
 * changes. The constructor takes it from the file, or from the carried-over preferences when the
 * file is missing. Both remember methods set their member first and then go through write(), which
 * puts both members into one JSON object.
 */
#include "LumvaneCore/SessionList/SidebarMemory.h"

#include <cmath>

#include "LumvaneCore/Foundation/JsonField.h"

namespace lumvane {

namespace {

struct Stored {
    bool showing = false;
    std::optional<double> width;
};

std::optional<Stored> decodedMemory(const nlohmann::json& json) {
    // The typed reading would take a boolean as a number.
    if (const auto width = JsonField::optional<nlohmann::json>(json, "width"); width && !width->is_number())
        return std::nullopt;
    return Stored{JsonField::required<bool>(json, "showing"), JsonField::optional<double>(json, "width")};
}

} // namespace

SidebarMemory::SidebarMemory(std::string path, const std::function<std::optional<Carried>()>& carriedOver)
    : file_(std::move(path)) {
    // A file that is neither decoded nor missing enters neither branch: the column stays hidden
    // with no width, and the older preferences are not asked.
    if (const auto decoded = file_.open(decodedMemory)) {
        showing_ = decoded->showing;
        width_ = decoded->width;
    } else if (file_.opening() == StoreFile::Opening::missing) {
        const std::optional<Carried> carried = carriedOver();
        showing_ = carried && carried->showing.value_or(false);
        width_ = carried ? carried->width : std::nullopt;
    }
    file_.forgetChange();
}

std::string SidebarMemory::defaultPath() { return StateFile::path(fileName); }

std::optional<SidebarMemory::Carried> SidebarMemory::carriedOver(const Reading& reading,
                                                                 const Environment& environment) {
    // The variable's presence alone decides, whatever its value.
    if (environment.contains(fixedHomeVariable)) return std::nullopt;
    Carried carried;
    if (const auto showing = reading(showingKey); showing && std::holds_alternative<bool>(*showing))
        carried.showing = std::get<bool>(*showing);
    if (const auto width = reading(widthKey)) {
        // A width stored as the integer 240 becomes 240.0; a boolean or a string matches neither
        // type and leaves the width empty.
        if (const auto* real = std::get_if<double>(&*width)) carried.width = *real;
        if (const auto* whole = std::get_if<std::int64_t>(&*width)) carried.width = static_cast<double>(*whole);
    }
    if (!carried.showing && !carried.width) return std::nullopt;
    return carried;
}

bool SidebarMemory::rememberShowing(bool showing) {
    // An unchanged value still goes to write() while an earlier write is outstanding, so repeating
    // it retries.
    if (showing == showing_ && !file_.needsWriting()) return true;
    showing_ = showing;
    return write();
}

bool SidebarMemory::rememberWidth(double width) {
    if (!std::isfinite(width)) return false;
    // An empty width_ equals no number, so the first width chosen is stored.
    if (width_ == width && !file_.needsWriting()) return true;
    width_ = width;
    return write();
}

bool SidebarMemory::write() {
    file_.markChanged();
    return file_.writeIfNeeded([this] {
        nlohmann::json stored{{"showing", showing_}};
        if (width_) stored["width"] = *width_;
        return stored;
    });
}

} // namespace lumvane
