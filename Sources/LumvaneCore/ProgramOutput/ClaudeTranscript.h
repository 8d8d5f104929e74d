#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "LumvaneCore/Foundation/Uuid.h"

namespace lumvane {

// The Claude agent keeps one JSON Lines transcript per conversation, named by the conversation's
// session id, in a folder per project under ".claude/projects" in the home folder. A claude
// session uses its own id as the agent's, so the transcript tells whether the conversation exists
// (the session resumes it) and what it is called (the session's row title).
namespace ClaudeTranscript {

// What the transcript has told so far about the conversation's name.
struct Names {
    std::optional<std::string> custom;    // the title the user gave (latest wins)
    std::optional<std::string> generated; // the title the agent generated (latest wins)
    std::optional<std::string> prompt;    // the first prompt the user typed (first wins)
    std::optional<std::string> command;   // the first slash command without arguments (first wins)
    std::map<std::string, std::string> summaries; // by the uuid of the message they summarise
    std::optional<std::string> leaf;      // the uuid of the last main-thread message read

    std::optional<std::string> firstPrompt() const;
    std::optional<std::string> summary() const;
    // The user's title, else the agent's, else the summary of the current leaf, else the prompt.
    std::optional<std::string> title() const;

    // Reads the lines of bytes and gives how many were consumed: up to and including the last
    // line feed. A last line without its line feed is read as well, but not consumed, so the
    // next read sees it again once it is complete.
    std::size_t read(std::string_view bytes);

    friend bool operator==(const Names&, const Names&) = default;
};

// Reads one transcript on from where it stopped last time.
struct Reader {
    // Which file the offset counts bytes of.
    struct File {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        friend bool operator==(const File&, const File&) = default;
    };

    std::filesystem::path transcript;
    Names names;
    std::uint64_t offset = 0; // the end of the last complete line read
    std::optional<File> file; // the file last read, once one was

    explicit Reader(std::filesystem::path transcript);

    // Reads what was appended since the last read, no further than the length the file had when
    // the read began. Another file in the transcript's place, or one that became shorter than the
    // offset, is read again from its start with empty names. A file that cannot be read, or is no
    // regular file, leaves everything as it stands; a read that fails part way keeps the complete
    // lines it got.
    void read();

    friend bool operator==(const Reader&, const Reader&) = default;
};

// The agent's transcript folder under a home folder: home/.claude/projects.
std::filesystem::path projectsFolder(const std::filesystem::path& home);

// The transcript of a session id in one of the (not hidden) project folders of folder.
std::optional<std::filesystem::path> find(const Uuid& sessionId, const std::filesystem::path& folder);

// The title of a transcript read once from its start.
std::optional<std::string> titleAt(const std::filesystem::path& transcript);
std::optional<std::string> titleIn(std::string_view bytes);

} // namespace ClaudeTranscript

} // namespace lumvane
