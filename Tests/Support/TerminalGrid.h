#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <utility>

#include "Lumvane/Model/TerminalSession.h"
#include "Support/GtkLoop.h"

namespace lumvane::testing {

// The program's own answer to `stty size` (rows, columns), written to a file in `folder`; none
// when it gives none in time.
inline std::optional<std::pair<int, int>> programGrid(const std::shared_ptr<TerminalSession>& session,
                                                      const std::filesystem::path& folder) {
    const std::filesystem::path answer = folder / ("size-" + session->session.idText());
    std::filesystem::remove(answer);
    session->terminal()->send("stty size > " + answer.string() + "\n");
    if (!spinUntil([&] { return std::filesystem::exists(answer) && std::filesystem::file_size(answer) > 0; },
                   std::chrono::seconds(5)))
        return std::nullopt;
    int rows = 0, columns = 0;
    std::ifstream(answer) >> rows >> columns;
    return std::pair(rows, columns);
}

// Whether the session's program reads the grid its view shows now.
inline bool readsTheGridShown(const std::shared_ptr<TerminalSession>& session, const std::filesystem::path& folder) {
    const auto grid = programGrid(session, folder);
    return grid && grid->first == session->terminal()->rows() && grid->second == session->terminal()->columns();
}

// Whether the session's view is allocated at `size` and its program, asked with `stty size`
// (answering in a file in `folder`), reads the view's grid: the largest that fits.
inline bool readsTheGridAt(const std::shared_ptr<TerminalSession>& session, lumvane::Size size,
                           const std::filesystem::path& folder) {
    auto& view = *session->terminal();
    if (view.get_width() != size.width || view.get_height() != size.height)
        return false;
    if (!readsTheGridShown(session, folder))
        return false;
    const auto grid = view.optimalSize();
    const auto cell = view.cellSize();
    return grid.width <= size.width && size.width < grid.width + cell.width && grid.height <= size.height &&
           size.height < grid.height + cell.height;
}

// The same at the size the model gave the view.
inline bool readsItsGrid(const std::shared_ptr<TerminalSession>& session, const std::filesystem::path& folder) {
    const auto target = session->terminal()->target();
    return target && readsTheGridAt(session, *target, folder);
}

} // namespace lumvane::testing
