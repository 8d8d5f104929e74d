/*
 * Loads window sizes from JSON, answers lookups from memory and hands the whole map over for
 * writing when a frame changes. The constructor fills frames_ once from the file; frame reads only
 * that map, and remember updates it before asking file_ to write. The same size test guards
 * decoding and remember, so an unusable size gets into the map by neither way.
 */
#include "LumvaneCore/State/WindowFrames.h"

#include <cmath>

#include "LumvaneCore/Foundation/JsonField.h"

namespace lumvane {

namespace {

// NaN would fail the comparison too, but positive infinity would pass it, so isfinite is needed.
bool usable(double length) { return std::isfinite(length) && length >= WindowFrames::smallest; }

// One unusable entry costs only itself: the other windows keep their frames.
std::optional<WindowFrames::Frame> decodedFrame(const nlohmann::json& json) {
    if (!json.is_object())
        return std::nullopt;
    const auto width = json.find("width");
    const auto height = json.find("height");
    const auto maximized = json.find("maximized");
    if (width == json.end() || height == json.end() || !width->is_number() || !height->is_number())
        return std::nullopt;
    // A missing flag counts as not maximized, while a flag of another type refuses the entry.
    if (maximized != json.end() && !maximized->is_boolean())
        return std::nullopt;
    WindowFrames::Frame frame{width->get<double>(), height->get<double>(),
                              maximized != json.end() && maximized->get<bool>()};
    if (!usable(frame.width) || !usable(frame.height))
        return std::nullopt;
    return frame;
}

std::optional<std::map<std::string, WindowFrames::Frame, std::less<>>> decodedFrames(const nlohmann::json& json) {
    if (!json.is_object())
        return std::nullopt;
    std::map<std::string, WindowFrames::Frame, std::less<>> frames;
    for (const auto& [name, value] : json.items())
        if (const auto frame = decodedFrame(value))
            frames.emplace(name, *frame);
    return frames;
}

} // namespace

WindowFrames::WindowFrames(std::string path) : file_(std::move(path)) {
    if (auto decoded = file_.open(decodedFrames))
        frames_ = std::move(*decoded);
    file_.forgetChange();
}

std::string WindowFrames::defaultPath() { return StateFile::path(fileName); }

std::optional<WindowFrames::Frame> WindowFrames::frame(std::string_view name) const {
    const auto found = frames_.find(name);
    if (found == frames_.end())
        return std::nullopt;
    return found->second;
}

bool WindowFrames::remember(std::string_view name, const Frame& frame) {
    if (!usable(frame.width) || !usable(frame.height))
        return false;
    const auto found = frames_.find(name);
    // An equal frame returns early only when file_ has nothing waiting; otherwise it goes on to
    // the write again.
    if (found != frames_.end() && found->second == frame && !file_.needsWriting())
        return true;
    frames_.insert_or_assign(std::string(name), frame);
    file_.markChanged();
    // The document is built from the whole map, so it holds no entry that decoding dropped.
    return file_.writeIfNeeded([this] {
        nlohmann::json stored = nlohmann::json::object();
        for (const auto& [name, kept] : frames_)
            stored[name] = {{"width", kept.width}, {"height", kept.height}, {"maximized", kept.maximized}};
        return stored;
    });
}

} // namespace lumvane
