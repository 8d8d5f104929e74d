#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "Lumvane/Model/TerminalSession.h"
#include "Support/GtkLoop.h"

namespace lumvane::testing {

// Whether the session's view is allocated at the size it was given, and its program, asked with
// `stty size` (answering in a file in `folder`), reads the view's grid: the largest that fits.
inline bool readsItsGrid(const std::shared_ptr<TerminalSession>& session, const std::filesystem::path& folder) {
    auto& view = *session->terminal();
    const auto target = view.target();
    if (!target || view.get_width() != target->width || view.get_height() != target->height)
        return false;
    const std::filesystem::path answer = folder / ("size-" + session->session.idText());
    std::filesystem::remove(answer);
    view.send("stty size > " + answer.string() + "\n");
    if (!spinUntil([&] { return std::filesystem::exists(answer) && std::filesystem::file_size(answer) > 0; },
                   std::chrono::seconds(5)))
        return false;
    int rows = 0, columns = 0;
    std::ifstream(answer) >> rows >> columns;
    const auto grid = view.optimalSize();
    const auto cell = view.cellSize();
    return rows == view.rows() && columns == view.columns() && grid.width <= target->width &&
           target->width < grid.width + cell.width && grid.height <= target->height &&
           target->height < grid.height + cell.height;
}

} // namespace lumvane::testing
