/*
 * Works out which known tool a process is running from its argument vector, such as pytest from
 * "python -m pytest". The first argument picks a launcher or interpreter row; the walk then passes
 * options and at most one sub-command, strips path and script extension, and looks the word up
 * among the known programs. When the walk finds nothing, the launcher's own name is the answer.
 * The wrapper check runs the same walk to learn whether an interpreter hides something more
 * specific. The tables are constants built on first use, and nothing else is shared.
 */
#include "LumvaneCore/Processes/ProgramTable.h"

#include "LumvaneCore/Processes/ForegroundProgram.h"
#include "LumvaneCore/Foundation/UnicodeText.h"

#include <algorithm>
#include <array>

namespace lumvane {
namespace {

// substr clamps its length, so a text shorter than the prefix compares unequal instead of
// throwing.
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The result views the caller's text, which must outlive it. A word ending in a slash gives an
// empty name.
std::string_view baseName(std::string_view word) {
    if (const std::size_t slash = word.rfind('/'); slash != std::string_view::npos)
        return word.substr(slash + 1);
    return word;
}

// Moves past option words; none when an option is the last word or says that code follows.
template <typename EndsTheWalk>
std::optional<std::size_t> pastOptions(std::span<const std::string> words, std::size_t at, EndsTheWalk ends) {
    while (at < words.size() && startsWith(words[at], "-")) {
        if (at + 1 == words.size() || ends(words[at]))
            return std::nullopt;
        ++at;
    }
    // Also reached when there were no words at all, or when a sub-command was the last one, as in
    // "bun run".
    if (at >= words.size())
        return std::nullopt;
    return at;
}

} // namespace

const std::vector<KnownProgram>& ProgramTable::programs() {
    // Names and aliases are matched exactly, so they belong here in lower case and without a
    // script extension.
    static const std::vector<KnownProgram> table{
        KnownProgram("vite"), KnownProgram("next"), KnownProgram("astro"), KnownProgram("nuxt", {"nuxi"}),
        KnownProgram("turbo"), KnownProgram("webpack"), KnownProgram("esbuild"), KnownProgram("vitest"),
        KnownProgram("jest"), KnownProgram("tsc"), KnownProgram("tsx"), KnownProgram("ts-node"),
        KnownProgram("eslint"), KnownProgram("prettier"), KnownProgram("biome"), KnownProgram("expo"),
        KnownProgram("tauri"), KnownProgram("electron"), KnownProgram("prisma"), KnownProgram("supabase"),
        KnownProgram("vercel"), KnownProgram("netlify"), KnownProgram("wrangler"), KnownProgram("fly", {"flyctl"}),
        KnownProgram("pytest"), KnownProgram("ruff"), KnownProgram("mypy"), KnownProgram("black"),
        KnownProgram("flask"), KnownProgram("fastapi"), KnownProgram("uvicorn"), KnownProgram("gunicorn"),
        KnownProgram("django-admin"), KnownProgram("jupyter"), KnownProgram("rails"), KnownProgram("rake"),
        KnownProgram("rspec"), KnownProgram("vorel"), KnownProgram("claude"), KnownProgram("codex"),
        KnownProgram("gemini"), KnownProgram("opencode"), KnownProgram("git"), KnownProgram("docker"),
    };
    return table;
}

const std::vector<ProgramTable::Launcher>& ProgramTable::launchers() {
    // Each row holds the name, the sub-commands that may be skipped, and whether an interpreter
    // may follow as the program.
    static const std::vector<Launcher> table{
        {"bun", {"run", "x"}, true},          {"bunx", {}, true},   {"deno", {"run"}, true},
        {"npx", {}, true},                    {"pnpm", {"run", "exec", "dlx"}, true},
        {"pnpx", {}, true},                   {"yarn", {"run", "exec", "dlx"}, true},
        {"uv", {"run"}, true},                {"uvx", {}, true},    {"poetry", {"run"}, true},
        {"bundle", {"exec"}, true},
    };
    return table;
}

const std::vector<ProgramTable::Launcher>& ProgramTable::interpreters() {
    // These rows do not nest, which limits the recursion in programAfter to one step.
    static const std::vector<Launcher> table{{"node", {}, false}, {"python", {}, false}, {"ruby", {}, false}};
    return table;
}

// Reached only through "npm exec": npm itself runs scripts of its own, which name nothing.
const ProgramTable::Launcher& ProgramTable::npm() {
    // No sub-command to skip here, because name() has already taken "exec" off the list.
    static const Launcher launcher{"npm", {}, true};
    return launcher;
}

bool ProgramTable::isShell(std::string_view name) {
    static constexpr std::array<std::string_view, 8> shells{"sh", "bash", "zsh", "dash", "ksh", "fish", "csh", "tcsh"};
    return std::find(shells.begin(), shells.end(), name) != shells.end();
}

bool ProgramTable::isInterpreter(std::string_view name) {
    const auto& table = interpreters();
    return std::any_of(table.begin(), table.end(), [&](const Launcher& row) { return row.name == name; });
}

// None means that the first argument is no launcher, interpreter or npm; a tool started directly,
// as {"vite"}, gets none too.
std::optional<std::string> ProgramTable::name(const std::vector<std::string>& arguments) {
    if (arguments.empty())
        return std::nullopt;
    // A process may have set its title to one text with spaces, as "npm exec vite".
    const std::vector<std::string> first = ForegroundProgram::words(arguments.front());
    if (first.empty())
        return std::nullopt;
    const auto file = ForegroundProgram::fileName(first.front());
    if (!file)
        return std::nullopt;
    const std::span<const std::string> rest = std::span(arguments).subspan(1);

    if (*file == "npm") {
        // Joins the rest of the title with the remaining arguments, so the title "npm exec vite"
        // and the vector {"npm", "exec", "vite"} both give {"exec", "vite"}.
        std::vector<std::string> list(first.begin() + 1, first.end());
        list.insert(list.end(), rest.begin(), rest.end());
        if (list.empty() || list.front() != "exec")
            return std::string("npm");
        return programAfter(std::span(list).subspan(1), npm()).value_or("npm");
    }
    const auto found = launcher(*file);
    if (!found)
        return std::nullopt;
    // The row's name is used rather than the file name, so python3.12 running an unknown script is
    // reported as "python".
    return programAfter(rest, *found).value_or(found->name);
}

std::optional<std::string> ProgramTable::programAfter(std::span<const std::string> words, const Launcher& launcher) {
    auto at = pastOptions(words, 0, endsTheWalk);
    if (!at)
        return std::nullopt;
    // At most one sub-command word ("run", "exec" ...) stands between a launcher and its program.
    if (std::find(launcher.skips.begin(), launcher.skips.end(), words[*at]) != launcher.skips.end()) {
        // Options may stand on either side of the sub-command: "pnpm --silent exec vite" passes
        // --silent, then exec, and stops at vite.
        at = pastOptions(words, *at + 1, endsTheWalk);
        if (!at)
            return std::nullopt;
    }
    const std::string_view base = baseName(words[*at]);
    // "uv run python -m pytest" reaches python here, and the words after it are walked again by
    // python's row, giving pytest. If that second walk finds nothing, the answer is none and
    // name() falls back to "uv", not "python".
    if (launcher.nests)
        if (const auto inner = ProgramTable::launcher(base); inner && isInterpreter(inner->name))
            return programAfter(words.subspan(*at + 1), *inner);
    if (const auto program = programNamed(base))
        return program->name;
    return std::nullopt;
}

// True when the program's code follows on the command line, so there is no script file to name.
bool ProgramTable::endsTheWalk(std::string_view word) {
    if (startsWith(word, "--")) {
        // Cutting at '=' lets "--eval=code" match like "--eval". A bare "--" matches neither, so
        // it is passed like other options.
        const std::string_view option = word.substr(0, word.find('='));
        return option == "--eval" || option == "--print";
    }
    // A lone dash stands for standard input, which has no file name.
    if (word == "-")
        return true;
    // Short options can be bundled, so the letter counts wherever it stands: "-Bc" ends the walk
    // just as "-c" does.
    if (word.find_first_of("cep") != std::string_view::npos)
        return true;
    // "-m" alone is followed by the module to name; "-mpytest" holds its module in itself.
    const std::size_t module = word.find('m');
    return module != std::string_view::npos && module + 1 < word.size();
}

std::optional<ProgramTable::Launcher> ProgramTable::launcher(std::string_view name) {
    // python3.12 and Node18 are python and node.
    std::string key = UnicodeText::lowercased(name);
    // Dots go along with digits: "python3.12" loses 2, 1, the dot and 3. A name made of nothing
    // else becomes empty and matches no row.
    while (!key.empty() && std::string_view("0123456789.").find(key.back()) != std::string_view::npos)
        key.pop_back();
    for (const auto* table : {&interpreters(), &launchers()})
        for (const Launcher& row : *table)
            if (row.name == key)
                return row;
    return std::nullopt;
}

// Strips at most one extension before the lookup, so "jest.js" is jest while "vite.config.js"
// becomes "vite.config" and is unknown.
std::optional<KnownProgram> ProgramTable::programNamed(std::string_view base) {
    static constexpr std::array<std::string_view, 7> scriptExtensions{".js", ".mjs", ".cjs", ".ts", ".mts", ".py", ".rb"};
    for (const std::string_view extension : scriptExtensions)
        if (base.size() >= extension.size() && base.substr(base.size() - extension.size()) == extension) {
            base.remove_suffix(extension.size());
            break;
        }
    return program(base);
}

std::optional<KnownProgram> ProgramTable::program(std::string_view word) {
    for (const KnownProgram& row : programs())
        if (row.name == word || std::find(row.aliases.begin(), row.aliases.end(), word) != row.aliases.end())
            return row;
    return std::nullopt;
}

// Maps an alias to its row's name, as flyctl to fly; an unknown name comes back unchanged.
std::string ProgramTable::reportedName(std::string_view reported) {
    if (const auto row = program(reported))
        return row->name;
    return std::string(reported);
}

// Answers whether a name stands for a shell or a bare interpreter rather than for a tool. A shell
// counts whatever its arguments are.
bool ProgramTable::isWrapper(std::string_view answer, const std::optional<std::vector<std::string>>& arguments) {
    const std::string_view shell = startsWith(answer, "-") ? answer.substr(1) : answer; // a login shell's -zsh
    if (isShell(shell))
        return true;
    if (!isInterpreter(answer))
        return false;
    // {"python3", "app.py"} names just "python", so "python" is a wrapper there; with {"python3",
    // "-m", "pytest"} the name is pytest and it is not. Unread arguments give false.
    return arguments && name(*arguments) == answer;
}

} // namespace lumvane
