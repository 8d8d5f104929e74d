#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lumvane {

// Files and folders dropped from the file manager: the text typed into a terminal for them, or
// the folders to add as projects.
struct FinderDrop {
    // One dropped file.
    struct Item {
        std::string path;
        bool isDirectory = false;
        friend bool operator==(const Item&, const Item&) = default;
    };

    // Answers whether a standardized folder path is already a project.
    using AlreadyHere = std::function<bool(const std::string& folder)>;

    // The path ready for a shell: bare when it holds only [0-9A-Za-z-./_], else in single quotes.
    static std::string quoted(std::string_view path);
    // Each path quoted, joined by single blanks and followed by one, so the next word typed stands
    // apart; no paths give nothing at all.
    static std::string pasted(const std::vector<std::string>& paths);
    // The dropped folders, standardized, in drop order, each once, leaving out files and the
    // folders that are already projects.
    static std::vector<std::string> folders(const std::vector<Item>& items, const AlreadyHere& alreadyHere);
};

} // namespace lumvane
