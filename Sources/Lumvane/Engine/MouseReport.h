#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumvane {

// Mouse reports in the encodings a program may ask for. The emulator hands over reports in the
// SGR form only (ESC [ < button ; column ; row M or m): the older forms hold bytes that are not
// text, and those never reach us. So the emulator is kept writing SGR reports, and each one is
// written again in the form the program asked for.
struct MouseReport {
    MouseReport() = delete;

    enum class Encoding {
        plain, // ESC [ M and three bytes, each value plus 32
        utf8,  // the same three values as UTF-8 characters
        urxvt, // ESC [ button+32 ; column ; row M
        sgr,
    };

    // The SGR reports in bytes, in encoding; none when bytes are anything but SGR reports, or
    // the encoding is SGR itself. A report the encoding cannot hold (a cell beyond its reach) is
    // left out.
    static std::optional<std::string> reencoded(std::string_view bytes, Encoding encoding);
};

} // namespace lumvane
