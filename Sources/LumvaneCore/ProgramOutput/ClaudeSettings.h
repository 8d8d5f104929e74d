#pragma once

#include <array>
#include <exception>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "LumvaneCore/State/StateFile.h"

namespace lumvane {

// Earlier versions of the program put hook commands into the Claude agent's user settings file and
// kept a "waiting" folder in the state folder; neither is used any more. At start-up exactly those
// commands are taken out of the user's file, every other byte of it kept wherever that can be
// done, and the old folder is removed.
struct ClaudeSettings {
    // The agent's own folder in the home folder, and its settings file.
    static std::string agentFolder();
    static std::string path();

    // The agent events the old hooks were installed under.
    static const std::set<std::string, std::less<>>& historicEvents();
    // The seven commands as they stand in the file once JSON escapes are undone.
    static const std::array<std::string, 7>& historicCommands();

    // The settings file exists but cannot be read, or is not shaped as a settings file is.
    struct Unreadable : std::exception {
        const char* what() const noexcept override { return "unreadable agent settings"; }
    };

    // What reading the file found: empty bytes when there is no file.
    struct Contents {
        std::string bytes;
        std::optional<StateFile::Identity> identity;
    };

    // Deeper documents are left alone: comparing and rewriting them recurses.
    static constexpr int deepestNesting = 256;

    // A test build (the application identifier followed by ".fixture") may touch the file only
    // when its home folder was redirected away from the account's real one.
    static bool mayEdit(std::optional<std::string_view> bundleIdentifier, const std::string& home,
                        const std::string& accountHome);
    // A regular file of bounded size, read without blocking; throws Unreadable for anything else
    // that is there.
    static Contents read(const std::string& path);
    // The file's bytes without the historic hooks, edited in place where that reproduces the edited
    // document, else written anew; none when there is nothing to remove. Throws Unreadable.
    static std::optional<std::string> removingHooks(std::string_view bytes);
    // Puts the bytes in place of the file, keeping its permission bits, unless it changed since
    // it was read (the agent may be writing it). False, with the file as it was, on any failure.
    static bool replace(const std::string& path, std::string_view bytes, const StateFile::Identity& read);
    // The whole clean-up of one settings file: reads, edits and replaces the file the path
    // resolves to, but only when that lies in the agent's folder (resolved): a settings file linked
    // in from elsewhere, such as a dotfiles checkout, is left alone. True when it was rewritten.
    static bool rewrite(const std::string& path, const std::string& agentFolder);

    // Removes the old "waiting" item of the state folder, whatever it is, without following links.
    static void removeWaitingFolder();
    static void removeWaitingFolder(const std::string& stateFolder);

    // The start-up clean-up: the settings file when this build may edit it, then the old folder.
    // Every failure leaves things as they were and is otherwise ignored.
    static void cleanUp();
    // The same for a build of the given identifier and the account's home folder as given.
    static void cleanUp(std::optional<std::string_view> bundleIdentifier, const std::string& accountHome);

private:
    static std::optional<std::string> splice(std::string_view bytes);
};

} // namespace lumvane
