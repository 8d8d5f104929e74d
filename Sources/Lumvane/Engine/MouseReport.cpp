#include "Lumvane/Engine/MouseReport.h"

#include <charconv>

namespace lumvane {

namespace {

constexpr std::string_view sgrIntroducer = "\x1b[<";
// The older forms keep the modifier and motion bits of a release, but not which button it was.
constexpr int keptOnRelease = 4 | 8 | 16 | 32;
constexpr int releasedButton = 3;
// The highest value one byte, or one UTF-8 character of up to two bytes, carries after the 32 added.
constexpr int plainReach = 255 - 32;
constexpr int utf8Reach = 0x7FF - 32;

struct Report {
    int button = 0;
    int column = 0;
    int row = 0;
    bool released = false;
};

// One number and the byte after it; false when there is no number.
bool number(std::string_view& bytes, int& value) {
    const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    if (error != std::errc() || end == bytes.data())
        return false;
    bytes.remove_prefix(static_cast<std::size_t>(end - bytes.data()));
    return !bytes.empty();
}

// Takes one SGR report off the front of bytes.
std::optional<Report> take(std::string_view& bytes) {
    if (!bytes.starts_with(sgrIntroducer))
        return std::nullopt;
    bytes.remove_prefix(sgrIntroducer.size());
    Report report;
    if (!number(bytes, report.button) || bytes.front() != ';')
        return std::nullopt;
    bytes.remove_prefix(1);
    if (!number(bytes, report.column) || bytes.front() != ';')
        return std::nullopt;
    bytes.remove_prefix(1);
    if (!number(bytes, report.row) || (bytes.front() != 'M' && bytes.front() != 'm'))
        return std::nullopt;
    report.released = bytes.front() == 'm';
    bytes.remove_prefix(1);
    return report;
}

void appendUtf8(std::string& out, int value) {
    if (value < 0x80) {
        out += static_cast<char>(value);
        return;
    }
    out += static_cast<char>(0xC0 | (value >> 6));
    out += static_cast<char>(0x80 | (value & 0x3F));
}

void append(std::string& out, const Report& report, MouseReport::Encoding encoding) {
    using Encoding = MouseReport::Encoding;
    const int button = report.released ? (report.button & keptOnRelease) | releasedButton : report.button;
    if (encoding == Encoding::urxvt) {
        out += "\x1b[" + std::to_string(button + 32) + ";" + std::to_string(report.column) + ";" +
               std::to_string(report.row) + "M";
        return;
    }
    const int reach = encoding == Encoding::utf8 ? utf8Reach : plainReach;
    if (button > reach || report.column > reach || report.row > reach)
        return;
    out += "\x1b[M";
    for (const int value : {button, report.column, report.row}) {
        if (encoding == Encoding::utf8)
            appendUtf8(out, value + 32);
        else
            out += static_cast<char>(value + 32);
    }
}

} // namespace

std::optional<std::string> MouseReport::reencoded(std::string_view bytes, Encoding encoding) {
    if (bytes.empty() || encoding == Encoding::sgr)
        return std::nullopt;
    std::string out;
    while (!bytes.empty()) {
        const auto report = take(bytes);
        if (!report)
            return std::nullopt;
        append(out, *report, encoding);
    }
    return out;
}

} // namespace lumvane
