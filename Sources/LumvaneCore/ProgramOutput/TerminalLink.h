#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "LumvaneCore/Sessions/Session.h"

namespace lumvane {

// What a link clicked in a session's text means: a file or folder to open, a web or mail address
// for the desktop's opener, or nothing that may be opened. The disk is read only through the
// tests the caller passes. Nothing that would start a program is ever opened: a path, whatever
// its spelling (relative, absolute, "~" or a file: URL), goes through the same existence test and
// launcher refusal, and only http, https and mailto addresses are handed on as they are.
struct TerminalLink {
    struct File {
        std::string path; // absolute
        friend bool operator==(const File&, const File&) = default;
    };
    struct PassThrough {
        friend bool operator==(const PassThrough&, const PassThrough&) = default;
    };
    struct Inert {
        friend bool operator==(const Inert&, const Inert&) = default;
    };

    std::variant<File, PassThrough, Inert> value;

    static TerminalLink file(std::string path) { return {File{std::move(path)}}; }
    static TerminalLink passThrough() { return {PassThrough{}}; }
    static TerminalLink inert() { return {Inert{}}; }

    // What the disk says about a path.
    struct Reading {
        std::string resolved; // symbolic links, "." and ".." resolved
        bool isDirectory = false;
        bool isPackage = false;    // the desktop treats it as an application bundle
        bool isExecutable = false; // any execute permission bit is set, or the user may execute it
        bool isAlias = false;      // a link file the file manager follows; none exist on Linux
        // The file begins like a program, a desktop entry or an installer, which the opener
        // recognises by its content and runs (a Windows program through Wine) whatever the file
        // is called.
        bool startsLikeProgram = false;

        // The reading of the real disk; none when the path does not resolve to something that exists.
        static std::optional<Reading> ofDisk(const std::string& path,
                                             const std::function<bool(const std::string&)>& isPackage);

        friend bool operator==(const Reading&, const Reading&) = default;
    };

    // Resolves clicked text against base (the folder the session's shell stands in) and home
    // (what "~" means); exists tells whether a file or folder exists at an absolute path. host is
    // this computer's name: file: addresses naming it (as "ls --hyperlink" writes them) are local.
    static TerminalLink resolve(std::string_view text, std::string_view base, std::string_view home,
                                const std::function<bool(const std::string&)>& exists, std::string_view host = {});

    // The local path a file: address names ("file:///p", "file://localhost/p", "file://<host>/p" or
    // "file:/p", escapes decoded, query and fragment dropped), as a shell reports its folder; none
    // for another scheme, another computer, a relative path or a broken or NUL escape.
    static std::optional<std::string> localPath(std::string_view address, std::string_view host);

    // The folder relative links of a session are read against: where a plain terminal's shell
    // stands when that is known, else the session's own folder.
    static std::string base(const Session& session);

    // The same link, or inert when it names something that would launch a program when opened.
    TerminalLink refusingLaunchers(const std::function<std::optional<Reading>(const std::string&)>& reading) const;

    friend bool operator==(const TerminalLink&, const TerminalLink&) = default;
};

} // namespace lumvane
