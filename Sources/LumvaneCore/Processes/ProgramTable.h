#pragma once

#include "LumvaneCore/Processes/KnownProgram.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumvane {

// Names the program an argument vector runs, walking through launchers (npx, bun, pnpm, uv ...)
// and interpreters (node, python, ruby) to a known program. Fixed tables, no state.
class ProgramTable {
public:
    ProgramTable() = delete;

    // Searched in this order.
    static const std::vector<KnownProgram>& programs();

    // The program the vector runs through a launcher or interpreter; none when the vector does not
    // start with one.
    static std::optional<std::string> name(const std::vector<std::string>& arguments);
    // Whether the name found for a process says nothing about what runs: a shell, or an interpreter
    // whose script is not a known program.
    static bool isWrapper(std::string_view answer, const std::optional<std::vector<std::string>>& arguments);
    // The known program's name when the text is the name or an alias of one, else the text.
    static std::string reportedName(std::string_view reported);
    // The first known program whose name or alias is exactly the word.
    static std::optional<KnownProgram> program(std::string_view word);

private:
    struct Launcher {
        std::string name;
        std::vector<std::string> skips; // sub-command words between the launcher and its program
        bool nests = false;             // the program started may be an interpreter with a script
    };

    static const std::vector<Launcher>& launchers();
    static const std::vector<Launcher>& interpreters();
    static const Launcher& npm();
    static bool isShell(std::string_view name);
    static bool isInterpreter(std::string_view name);

    static bool endsTheWalk(std::string_view word);
    static std::optional<KnownProgram> programNamed(std::string_view base);
    static std::optional<std::string> programAfter(std::span<const std::string> words, const Launcher& launcher);
    static std::optional<Launcher> launcher(std::string_view name);
};

} // namespace lumvane
