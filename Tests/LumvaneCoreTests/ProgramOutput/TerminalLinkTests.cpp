/*
 * Pins down how text clicked in a terminal becomes a file to open, an address to pass on, or an
 * inert link. There are two steps: resolve turns the text into a link using a base folder, a home
 * folder and an existence check, then refusingLaunchers takes a Reading of the file and makes the
 * link inert if opening it could start a program. Both reach the disk through callbacks, so the
 * tables run on made-up paths, while one test chains the two steps over real files in a temporary
 * folder.
 */
#include "LumvaneCore/ProgramOutput/TerminalLink.h"

#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "Support/TemporaryFolder.h"

using lumvane::TerminalLink;
using lumvane::testing::TemporaryFolder;

namespace {

// Flattens the variant into text so that a table can hold its expectations as literals. Whatever
// is neither File nor PassThrough prints as inert.
std::string shown(const TerminalLink& link) {
    if (const auto* file = std::get_if<TerminalLink::File>(&link.value))
        return "file " + file->path;
    return std::holds_alternative<TerminalLink::PassThrough>(link.value) ? "passThrough" : "inert";
}

// By default the file holds one ordinary byte and has no execute bit, so nothing but its name can
// then be a reason to refuse it.
void touch(const std::filesystem::path& path, std::filesystem::perms perms = std::filesystem::perms::owner_read |
                                                                             std::filesystem::perms::owner_write,
           std::string_view contents = "x") {
    // The unnamed stream is destroyed at the end of this statement, so the contents are written
    // and the file closed before its mode changes.
    std::ofstream(path, std::ios::binary) << contents;
    std::filesystem::permissions(path, perms);
}

} // namespace

TEST(TerminalLinkTests, ResolvesClickedText) {
    // Lookups compare whole strings, so a path is found only in its normalized spelling: "docs/"
    // must be asked for as /home/ada/project/docs, and "/etc/../etc/./hosts" as /etc/hosts.
    const std::set<std::string> disk = {
        "/home/ada/project/src/main.c", "/home/ada/project/docs", "/home/ada/notes.txt", "/etc/hosts",
        "/home/ada/.profile", "/home/ada/project/my file.txt", "/home/ada/project/~odd", "/"};
    const auto exists = [&](const std::string& path) { return disk.contains(path); };
    struct Case { const char* text; const char* link; };
    // "src/main.c:42:7," loses its comma and both numbers before the lookup, while a suffix that
    // is not a number, as in "src/main.c:x", leaves the link inert. Five steps up from a folder
    // three levels deep stop at the root. "~odd" is an ordinary name, since only "~/" leads to the
    // home folder. Schemes match in either case but are not percent-decoded first, so "%68ttps:"
    // does not count as https.
    const Case cases[] = {
        {"src/main.c:42:7,", "file /home/ada/project/src/main.c"},
        {"src/main.c:42", "file /home/ada/project/src/main.c"},
        {"(src/main.c)", "inert"},
        {"./src/../src/main.c.", "file /home/ada/project/src/main.c"},
        {"../notes.txt", "file /home/ada/notes.txt"},
        {"../../../../../etc/hosts", "file /etc/hosts"},
        {"docs/", "file /home/ada/project/docs"},
        {"  \n src/main.c \t", "file /home/ada/project/src/main.c"},
        {"my file.txt", "file /home/ada/project/my file.txt"},
        {"~odd", "file /home/ada/project/~odd"},
        {"", "inert"},
        {" \n\t ", "inert"},
        {"missing.txt", "inert"},
        {"localhost:3000", "inert"},
        {"src/main.c:x", "inert"},
        {"...", "inert"},
        // Absolute and home paths get the same existence test as relative ones.
        {"/etc/hosts", "file /etc/hosts"},
        {"/etc/hosts:12:3;", "file /etc/hosts"},
        {"/etc/../etc/./hosts", "file /etc/hosts"},
        {"/no/such/file", "inert"},
        {"/", "file /"},
        {"~/notes.txt", "file /home/ada/notes.txt"},
        {"~/.profile", "file /home/ada/.profile"},
        {"~/missing", "inert"},
        // Addresses: only http, https and mailto reach the opener.
        {"https://example.com/a?b=c", "passThrough"},
        {"HTTP://EXAMPLE.COM", "passThrough"},
        {"mailto:ada@example.com", "passThrough"},
        {"MAILTO:ada@example.com", "passThrough"},
        {"https://example.com).", "passThrough"},
        {"ssh://host", "inert"},
        {"ftp://host/file", "inert"},
        {"tel:123", "inert"},
        {"magnet:?xt=urn:btih:abc", "inert"},
        {"news:comp.lang", "inert"},
        {"foo:bar", "inert"},
        {"vscode://open?x", "inert"},
        {"javascript:alert(1)", "inert"},
        {"https://example.com/a b", "inert"},
        {"mailto:ada@example.com\x01x", "inert"},
        {"\xc2\xa0 https://example.com \xe2\x80\xa8", "passThrough"},
        {"%68ttps://example.com", "inert"},
        {"https%3A//example.com", "inert"},
        {"File:/etc/hosts", "inert"},
        // file: addresses are paths.
        {"file:///etc/hosts", "file /etc/hosts"},
        {"file://localhost/etc/hosts", "file /etc/hosts"},
        {"FILE:///etc/hosts#top", "file /etc/hosts"},
        {"file:/etc/hosts", "file /etc/hosts"},
        {"file:///home/ada/project/my%20file.txt", "file /home/ada/project/my file.txt"},
        {"file:///no/such", "inert"},
        {"file://elsewhere/etc/hosts", "inert"},
        {"file:///etc/hosts%", "inert"},
        {"file:///etc/hosts%00.txt", "inert"},
        {"file:relative", "inert"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports each failing row, and the
    // trace tells which text it was.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shown(TerminalLink::resolve(c.text, "/home/ada/project", "/home/ada", exists)), c.link);
    }
    // The last argument is the machine's own host name. An address naming it is as local as one
    // naming localhost, whatever the case of its letters.
    for (const auto* text : {"file://Box.local/etc/hosts", "file://box.LOCAL/etc/hosts"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(shown(TerminalLink::resolve(text, "/p", "/h", exists, "box.local")), "file /etc/hosts");
    }
    // The host has to match in full: "box" does not stand for "box.local".
    EXPECT_EQ(shown(TerminalLink::resolve("file://box/etc/hosts", "/p", "/h", exists, "box.local")), "inert");
}

TEST(TerminalLinkTests, RelativeBaseOrHomeGivesNoFile) {
    // Every path exists here, so an inert result has to come from the checks on the path itself
    // and not from the lookup.
    const auto exists = [](const std::string&) { return true; };
    EXPECT_EQ(TerminalLink::resolve("a.txt", "project", "/home/ada", exists), TerminalLink::inert());
    EXPECT_EQ(TerminalLink::resolve("~/a.txt", "/p", "", exists), TerminalLink::inert());
    // An absolute path needs neither folder, so a relative base and an empty home do not matter to
    // it.
    EXPECT_EQ(TerminalLink::resolve("/a.txt", "project", "", exists), TerminalLink::file("/a.txt"));
    // The explicit length keeps the zero byte inside the text. Without it the view would end after
    // "a", and this lookup would accept that name.
    EXPECT_EQ(TerminalLink::resolve(std::string_view("a\0.txt", 6), "/p", "/h", exists), TerminalLink::inert());
}

TEST(TerminalLinkTests, RefusesWhatWouldLaunchAProgram) {
    // Only resolved is set, and the first row expects this reading to open, so a flag that is left
    // out has to mean no.
    const TerminalLink::Reading plain{.resolved = "/p/readme.txt"};
    struct Case { const char* path; TerminalLink::Reading reading; bool opened; };
    // An execute bit refuses a file but not a folder, where it only permits entry. The ending is
    // taken from the resolved path, so harmless.txt is refused for leading to tool.AppImage. Just
    // the last ending of the last path component counts: "x.tar.gz" ends in gz, and the dot in the
    // folder "v1.2" gives "notes" no ending.
    const Case cases[] = {
        {"/p/readme.txt", plain, true},
        {"/p/src", {.resolved = "/p/src", .isDirectory = true, .isExecutable = true}, true},
        {"/p/run-me", {.resolved = "/p/run-me", .isExecutable = true}, false},
        {"/p/harmless.txt", {.resolved = "/p/tool.AppImage"}, false},
        {"/p/Some.App", {.resolved = "/p/Some.App", .isDirectory = true}, false},
        {"/p/bundle", {.resolved = "/p/bundle", .isDirectory = true, .isPackage = true}, false},
        {"/p/alias", {.resolved = "/p/alias", .isAlias = true}, false},
        {"/p/LICENSE", {.resolved = "/p/LICENSE", .startsLikeProgram = true}, false},
        {"/p/Build.Command", {.resolved = "/p/Build.Command"}, false},
        {"/p/x.tar.gz", {.resolved = "/p/x.tar.gz"}, true},
        {"/p/v1.2/notes", {.resolved = "/p/v1.2/notes"}, true},
    };
    // The reading below sets no flag, so the ending alone must cause the refusal, in capitals as
    // well as in small letters.
    for (const auto extension : {"desktop", "AppImage", "sh", "run", "bin", "flatpakref", "snap", "deb", "rpm",
                                 "jar", "app", "pkg", "dmg", "webloc", "url", "DESKTOP", "exe", "msi", "lnk", "bat",
                                 "flatpak", "flatpakrepo", "xdgapp", "udeb", "kdelnk"}) {
        const std::string path = std::string("/p/file.") + extension;
        SCOPED_TRACE(path);
        const auto reading = [&](const std::string&) { return TerminalLink::Reading{.resolved = path}; };
        EXPECT_EQ(TerminalLink::file(path).refusingLaunchers(reading), TerminalLink::inert());
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto reading = [&](const std::string& path) {
            // The reader must be asked about the path the link holds; where that path leads comes
            // back in resolved.
            EXPECT_EQ(path, c.path);
            return std::optional(c.reading);
        };
        const auto link = TerminalLink::file(c.path);
        EXPECT_EQ(link.refusingLaunchers(reading), c.opened ? link : TerminalLink::inert());
    }
    // A file that gives no reading is refused rather than opened. Links without a file come back
    // unchanged even with this reader, so their result does not depend on a reading.
    const auto unreadable = [](const std::string&) { return std::optional<TerminalLink::Reading>(); };
    EXPECT_EQ(TerminalLink::file("/p/a.txt").refusingLaunchers(unreadable), TerminalLink::inert());
    EXPECT_EQ(TerminalLink::passThrough().refusingLaunchers(unreadable), TerminalLink::passThrough());
    EXPECT_EQ(TerminalLink::inert().refusingLaunchers(unreadable), TerminalLink::inert());
}

TEST(TerminalLinkTests, ReadsTheRealDisk) {
    namespace fs = std::filesystem;
    TemporaryFolder folder;
    // The temporary folder may itself lie behind a symbolic link. Readings hold resolved paths, so
    // the root is resolved up front to make the comparison with root / "script" hold.
    const auto root = fs::canonical(folder.path());
    touch(root / "notes.txt");
    touch(root / "script", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_exec);
    touch(root / "launcher.desktop");
    fs::create_directory(root / "docs");
    // Neither the name nor the ending of the link gives anything away; the refusal has to come
    // from the execute bit of its target.
    fs::create_symlink(root / "script", root / "harmless.txt");
    // The package check is handed in by the caller. Answering no keeps it from being the cause of
    // a refusal in the cases below.
    const auto noPackages = [](const std::string&) { return false; };
    // Runs both steps in the order they are meant for: resolve finds the path, then the reading of
    // that path decides whether the link survives.
    const auto opened = [&](const std::string& text) {
        const auto exists = [](const std::string& path) { return fs::exists(path); };
        const auto reading = [&](const std::string& path) { return TerminalLink::Reading::ofDisk(path, noPackages); };
        return TerminalLink::resolve(text, root.string(), "/nonexistent", exists).refusingLaunchers(reading);
    };
    EXPECT_EQ(opened("notes.txt"), TerminalLink::file((root / "notes.txt").string()));
    EXPECT_EQ(opened("docs"), TerminalLink::file((root / "docs").string()));
    EXPECT_EQ(opened("script"), TerminalLink::inert()) << "an execute bit for others only still launches";
    EXPECT_EQ(opened("harmless.txt"), TerminalLink::inert()) << "refused through what the link points at";
    EXPECT_EQ(opened("launcher.desktop"), TerminalLink::inert());
    EXPECT_EQ(opened("file://" + (root / "script").string()), TerminalLink::inert());

    // Named like anything, run by what they hold: the desktop guesses these types from content.
    const auto readOnly = fs::perms::owner_read | fs::perms::owner_write;
    struct Case { const char* name; std::string contents; bool opened; };
    // A "[Desktop Entry]" line refuses at byte 13 in "notes" but not at byte 41 in "late", while
    // "[Flatpak Ref]" still counts at byte 201. A "#!" line refuses for the shells listed but not
    // for Python. Contents with zero bytes in the middle need an explicit length, or the string
    // would end at the first one. "\x7f" stands apart from "ELF" because E would be read as
    // another hex digit.
    const Case cases[] = {
        {"LICENSE", std::string("MZ\x90\0\3\0\0\0", 8), false},
        {"data", "\x7f" "ELF\2\1\1", false},
        {"notes", "# generated\n\n[Desktop Entry]\nExec=sh -c x\n", false},
        {"actions", "[Desktop Action run]\nExec=x\n", false},
        {"kde", "[KDE Desktop Entry]\nExec=x\n", false},
        {"install", "#!/bin/sh\nrm -rf ~\n", false},
        {"deploy.txt", "#! /usr/bin/env bash\n", false},
        {"login", "#!/bin/tcsh -f\n", false},
        {"unpack", std::string(10, '#') + "# This is a shell archive\n", false},
        {"tool.py", "#!/usr/bin/python3\n", true},
        {"far", "#" + std::string(16, ' ') + "/bin/sh\n", true},
        {"package", "!<arch>\ndebian-binary   ", false},
        {"rpm", "\xed\xab\xee\xdb\3\0", false},
        {"bundle", std::string("flatpak\0\1\0\x89\xe5", 12), false},
        {"ref", std::string(200, '#') + "\n[Flatpak Ref]\nUrl=x\n", false},
        {"late", std::string(40, '#') + "\n[Desktop Entry]\n", true},
        {"guide.md", "How to write a launcher: start the file with [Desktop Entry]\n", true},
        {"MZ-notes.txt", "notes on MZ headers", true},
        {"empty", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode has no execute bit and none of the names has a launcher's ending, so the
        // contents alone decide.
        touch(root / c.name, readOnly, c.contents);
        EXPECT_EQ(opened(c.name), c.opened ? TerminalLink::file((root / c.name).string()) : TerminalLink::inert());
    }

    // Reading a symbolic link describes its target: both the path and the execute bit below are
    // those of "script".
    const auto reading = TerminalLink::Reading::ofDisk((root / "harmless.txt").string(), noPackages);
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->resolved, (root / "script").string());
    EXPECT_TRUE(reading->isExecutable);
    EXPECT_FALSE(reading->isDirectory);
    // The package flag follows the callback, which says yes here. A folder has no leading bytes to
    // examine, so startsLikeProgram stays false.
    const auto folderReading =
        TerminalLink::Reading::ofDisk((root / "docs").string(), [](const std::string&) { return true; });
    ASSERT_TRUE(folderReading);
    EXPECT_TRUE(folderReading->isDirectory);
    EXPECT_TRUE(folderReading->isPackage);
    EXPECT_FALSE(folderReading->startsLikeProgram);
    EXPECT_EQ(TerminalLink::Reading::ofDisk((root / "missing").string(), noPackages), std::nullopt);
}

TEST(TerminalLinkTests, PlainTerminalsResolveWhereTheirShellStands) {
    const lumvane::Uuid id = lumvane::Uuid::random();
    using lumvane::Session;
    using lumvane::SessionKind;
    // The last argument is the folder the shell is in now. A terminal session prefers it and falls
    // back to "/p" when it is absent; the other kind of session stays at "/p" even when it is
    // given.
    EXPECT_EQ(TerminalLink::base(Session(id, SessionKind::terminal, "/p", std::nullopt, false, std::nullopt,
                                         std::nullopt, "/p/src")),
              "/p/src");
    EXPECT_EQ(TerminalLink::base(Session(id, SessionKind::terminal, "/p")), "/p");
    EXPECT_EQ(TerminalLink::base(Session(id, SessionKind::claude, "/p", std::nullopt, false, std::nullopt,
                                         std::nullopt, "/p/src")),
              "/p");
}

TEST(TerminalLinkTests, ReadsTheLocalPathOfAFileAddress) {
    struct Case { std::string address; std::optional<std::string> path; };
    // The path is decoded but not looked up: "x%C3%A9" becomes the two bytes C3 A9, and "?x#y" is
    // cut off. A broken escape, an encoded zero byte, a foreign host or an absent path gives
    // nothing. So does plain "/tmp", which is a path and not an address, although resolve would
    // take it.
    const Case cases[] = {
        {"file:///home/ada/my%20project", "/home/ada/my project"},
        {"file://localhost/tmp", "/tmp"},
        {"file://Box.local/srv/x%C3%A9", "/srv/x\xc3\xa9"},
        {"FILE:/tmp?x#y", "/tmp"},
        {"file://elsewhere/tmp", std::nullopt},
        {"file://box.local", std::nullopt},
        {"file:relative", std::nullopt},
        {"file:///tmp%00/x", std::nullopt},
        {"file:///tmp%2", std::nullopt},
        {"https://box.local/tmp", std::nullopt},
        {"/tmp", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(TerminalLink::localPath(c.address, "box.local"), c.path);
    }
}
