#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "LumvaneCore/State/StoreFile.h"

namespace lumvane {

// The size and maximised state of each named window between runs, in window-frames.json:
// {"<name>": {"width": number, "height": number, "maximized": boolean}}. The desktop places
// windows itself, so no position is kept. A frame is written at once when it changed; a failed
// write is tried again by the next one.
class WindowFrames {
public:
    static constexpr std::string_view fileName = "window-frames.json";
    // The least size kept: anything smaller is no frame a person left.
    static constexpr double smallest = 1;

    struct Frame {
        double width = 0;
        double height = 0;
        bool maximized = false;
        friend bool operator==(const Frame&, const Frame&) = default;
    };

    explicit WindowFrames(std::string path);

    static std::string defaultPath();

    // The frame kept under `name`; none when none was, or it was unusable.
    std::optional<Frame> frame(std::string_view name) const;
    // Keeps the frame and writes it when it differs; a frame with a size that is not finite or
    // below `smallest` is refused (false). Whether it is on disk afterwards.
    [[nodiscard]] bool remember(std::string_view name, const Frame& frame);

    const std::string& path() const { return file_.path(); }

private:
    std::map<std::string, Frame, std::less<>> frames_;
    StoreFile file_;
};

} // namespace lumvane
