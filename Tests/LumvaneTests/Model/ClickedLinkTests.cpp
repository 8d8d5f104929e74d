/*
 * Checks which clicked texts become a URI for the desktop's opener and which give nothing. The
 * first test fills a temporary folder with plain, executable, linked and package files, reads each
 * text against that folder and compares the outcome with the exact URI. The second asks about
 * content types by name, with no files involved. Both initialise Gio before they call into the
 * model.
 */
#include "Lumvane/Model/ClickedLink.h"

#include <filesystem>
#include <fstream>

#include <giomm/init.h>
#include <gtest/gtest.h>

#include "Support/TemporaryFolder.h"

namespace lumvane {
namespace {

TEST(ClickedLinkTests, TheOpenerGetsOnlyWhatStartsNoProgram) {
    namespace fs = std::filesystem;
    Gio::init();
    testing::TemporaryFolder folder;
    // The expected URIs are built from this path while the results name the resolved file, so a
    // temporary folder reached through a link would otherwise fail the comparison.
    const auto root = fs::canonical(folder.path());
    fs::create_directory(root / "my docs");
    std::ofstream(root / "notes.txt") << "notes";
    std::ofstream(root / "tool.desktop") << "[Desktop Entry]\nExec=x\n";
    std::ofstream(root / "run-me") << "#!/bin/sh\n";
    // Gives the script its execute bit; run-me is then refused below both as a bare name and as a
    // file URI.
    fs::permissions(root / "run-me", fs::perms::owner_all);
    // Links in the clicked path can be pointed elsewhere once the check is done: the opener is
    // given the checked file itself.
    fs::create_symlink(root / "notes.txt", root / "latest");
    fs::create_directory_symlink(root / "my docs", root / "docs");
    // Named and filled like nothing the link rules refuse, but typed by the desktop as a package.
    std::ofstream(root / "tools.spm") << "notes";
    // The name goes in as given, so a caller passes it already percent-encoded: "my docs" has to
    // be written my%20docs.
    const auto fileURI = [&](const std::string& name) { return "file://" + root.string() + "/" + name; };

    struct Case { std::string text; std::optional<std::string> uri; };
    // Outer spaces, a line suffix and a trailing slash are dropped: notes.txt:12 gives the URI of
    // notes.txt.
    const Case cases[] = {
        {" https://example.com/a?b=c ", "https://example.com/a?b=c"},
        {"mailto:ada@example.com", "mailto:ada@example.com"},
        {"notes.txt:12", fileURI("notes.txt")},
        {"my docs", fileURI("my%20docs")},
        {"file://" + (root / "notes.txt").string(), fileURI("notes.txt")},
        {"file://box" + (root / "notes.txt").string(), fileURI("notes.txt")},
        {"file://elsewhere" + (root / "notes.txt").string(), std::nullopt},
        {"file://" + (root / "tool.desktop").string(), std::nullopt},
        {"file://" + root.string() + "/my%20docs/", fileURI("my%20docs")},
        {"latest", fileURI("notes.txt")},
        {"docs/../notes.txt", fileURI("notes.txt")},
        {"file://" + (root / "latest").string(), fileURI("notes.txt")},
        {"docs", fileURI("my%20docs")},
        {"run-me", std::nullopt},
        {"tools.spm", std::nullopt},
        {"file://" + (root / "run-me").string(), std::nullopt},
        {"/bin/sh", std::nullopt},
        {"steam://run/1", std::nullopt},
        {"ssh://host", std::nullopt},
        {"smb://server/share/notes.txt", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"missing.txt", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ClickedLink::uri(c.text, root.string(), "/nonexistent", "box"), c.uri);
    }
}

TEST(ClickedLinkTests, DesktopTypesThatStartAProgram) {
    Gio::init();
    struct Case { const char* type; bool startsProgram; };
    const Case cases[] = {
        {"application/x-desktop", true},
        {"application/x-shellscript", true},
        {"application/x-csh", true},
        {"application/x-executable", true},
        {"application/x-ms-dos-executable", true},
        {"application/x-source-rpm", true},
        {"application/vnd.debian.binary-package", true},
        {"application/vnd.flatpak.ref", true},
        {"application/x-wine-extension-cmd", true},
        // Typed below the executable type by the desktop, yet opened in editors.
        {"application/javascript", false},
        {"application/json", false},
        {"text/x-python3", false},
        {"text/plain", false},
        {"inode/directory", false},
        {"application/pdf", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(ClickedLink::startsProgram(c.type), c.startsProgram);
    }
}

} // namespace
} // namespace lumvane
