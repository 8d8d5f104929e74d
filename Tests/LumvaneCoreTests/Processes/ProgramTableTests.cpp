/*
 * Checks how ProgramTable turns an argument vector into the name of the program a user really
 * started. A launcher or interpreter in the first word is looked through to the program behind it,
 * and its own name is the fallback when no known program is found. The tests also pin the complete
 * tables of programs, launchers and script extensions, then the two consumers of names: the
 * wrapper check and the mapping of reported names.
 */
#include "LumvaneCore/Processes/ProgramTable.h"

#include <gtest/gtest.h>

#include <algorithm>

using lumvane::ProgramTable;

namespace {
using Vector = std::vector<std::string>;
}

// No name at all means that the first word is neither a launcher, an interpreter nor npm, even if
// it is a known program, as with a plain "vite". A launcher that leads to nothing known answers
// with its own name instead.
TEST(ProgramTableTests, NamesWhatLaunchersAndInterpretersRun) {
    struct Case { Vector arguments; std::optional<std::string> name; };
    // Two rows traced: in "poetry run python -m mypy", "run" is passed over, python is followed as
    // the one nested interpreter, and its module gives mypy. In "python3 -c print(1)" there is
    // inline code and no program, so the answer is the interpreter without its version, python.
    // Interpreter names ignore case, as "Python3" shows, while "NPM" is not taken for npm.
    const Case cases[] = {
        // interpreters and their option words
        {{"/usr/local/bin/node", "/app/node_modules/.bin/vite", "--port", "3000"}, "vite"},
        {{"python3.12", "-m", "pytest", "-x"}, "pytest"},
        {{"Python3", "-m", "ruff"}, "ruff"},
        {{"python3", "-c", "print(1)"}, "python"},
        {{"node", "--eval=1"}, "node"},
        {{"node", "--print", "1"}, "node"},
        {{"node", "-"}, "node"},
        {{"node", "-mfoo", "x"}, "node"},
        {{"node", "--inspect"}, "node"},             // an option as the last word
        {{"node", "server.js"}, "node"},
        {{"node18", "node_modules/.bin/jest"}, "jest"},
        {{"ruby", "-w", "bin/rails", "server"}, "rails"},
        {{"node", "/usr/local/bin/npx", "vite"}, "node"}, // an interpreter does not nest
        // launchers and their sub-command words
        {{"npx", "--yes", "tsx", "watch"}, "tsx"},
        {{"bun", "run", "dev"}, "bun"},
        {{"bun", "x", "vitest"}, "vitest"},
        {{"bunx", "vite"}, "vite"},
        {{"pnpm", "exec", "vitest"}, "vitest"},
        {{"pnpm", "exec", "run", "vite"}, "pnpm"},   // one sub-command word only
        {{"pnpm", "exec"}, "pnpm"},
        {{"yarn", "dlx", "--quiet", "prisma", "generate"}, "prisma"},
        {{"uvx", "ruff", "check"}, "ruff"},
        {{"uv", "run", "pytest"}, "pytest"},
        {{"poetry", "run", "python", "-m", "mypy"}, "mypy"},
        {{"bundle", "exec", "rspec"}, "rspec"},
        {{"deno", "run", "-A", "main.ts"}, "deno"},
        {{"npx", "node", "server.js"}, "npx"},       // the interpreter is followed, its script names nothing
        {{"npx", "python", "-m", "black"}, "black"},
        {{"npx", "bun", "x", "vite"}, "npx"},        // a launcher found behind a launcher is not followed
        {{"npx", "flyctl"}, "fly"},                  // aliases
        {{"npx", "nuxi", "dev"}, "nuxt"},
        // npm
        {{"npm", "run", "dev"}, "npm"},
        {{"npm"}, "npm"},
        {{"npm", "exec", "--", "vite"}, "vite"},
        {{"npm exec vite"}, "vite"},                 // a retitled process: one text with spaces
        {{"/usr/bin/npm", "exec", "node", "x.js"}, "npm"},
        {{"NPM", "exec", "vite"}, std::nullopt},     // exact, and npm is no launcher
        // script extensions: one is removed
        {{"node", "vite.js"}, "vite"},
        {{"node", "bin/tsc.mjs"}, "tsc"},
        {{"python", "manage/django-admin.py"}, "django-admin"},
        {{"node", "vite.min.js"}, "node"},
        {{"node", ".js"}, "node"},
        // not a launcher at all
        {{"/bin/zsh", "-l"}, std::nullopt},
        {{"vite"}, std::nullopt},
        {{""}, std::nullopt},
        {{"/"}, std::nullopt},
        {{}, std::nullopt},
    };
    // The whole vector is the trace, since many rows share the same expected name.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        EXPECT_EQ(ProgramTable::name(c.arguments), c.name);
    }
}

TEST(ProgramTableTests, EveryKnownProgramLauncherAndScriptExtension) {
    // The known programs in search order, each reached by its name and its aliases.
    struct Known { std::string name; Vector aliases; };
    // The order matters here, because each entry is compared with the program at the same index. A
    // program added to the table needs its row at the same position.
    const Known known[] = {
        {"vite", {}}, {"next", {}}, {"astro", {}}, {"nuxt", {"nuxi"}}, {"turbo", {}}, {"webpack", {}},
        {"esbuild", {}}, {"vitest", {}}, {"jest", {}}, {"tsc", {}}, {"tsx", {}}, {"ts-node", {}},
        {"eslint", {}}, {"prettier", {}}, {"biome", {}}, {"expo", {}}, {"tauri", {}}, {"electron", {}},
        {"prisma", {}}, {"supabase", {}}, {"vercel", {}}, {"netlify", {}}, {"wrangler", {}}, {"fly", {"flyctl"}},
        {"pytest", {}}, {"ruff", {}}, {"mypy", {}}, {"black", {}}, {"flask", {}}, {"fastapi", {}},
        {"uvicorn", {}}, {"gunicorn", {}}, {"django-admin", {}}, {"jupyter", {}}, {"rails", {}}, {"rake", {}},
        {"rspec", {}}, {"vorel", {}}, {"claude", {}}, {"codex", {}}, {"gemini", {}}, {"opencode", {}},
        {"git", {}}, {"docker", {}},
    };
    // Equal sizes are asserted first, since the loop below indexes programs() by the length of
    // this list.
    ASSERT_EQ(ProgramTable::programs().size(), std::size(known));
    for (std::size_t index = 0; index < std::size(known); ++index) {
        SCOPED_TRACE(known[index].name);
        EXPECT_EQ(ProgramTable::programs()[index], lumvane::KnownProgram(known[index].name, known[index].aliases));
        // Aliases and the name itself go through the same check: "npx nuxi" and "npx nuxt" must
        // both give nuxt.
        Vector words = known[index].aliases;
        words.push_back(known[index].name);
        for (const auto& word : words)
            EXPECT_EQ(ProgramTable::name({"npx", word}), known[index].name);
    }

    // Every launcher with every sub-command word it passes; each nests one interpreter.
    struct Launcher { std::string name; Vector skips; };
    // The skips are the sub-command words a launcher passes over before the program. They differ
    // between launchers: "x" belongs to bun alone, and npx has none.
    const Launcher launchers[] = {
        {"bun", {"run", "x"}}, {"bunx", {}}, {"deno", {"run"}}, {"npx", {}}, {"pnpm", {"run", "exec", "dlx"}},
        {"pnpx", {}}, {"yarn", {"run", "exec", "dlx"}}, {"uv", {"run"}}, {"uvx", {}}, {"poetry", {"run"}},
        {"bundle", {"exec"}},
    };
    for (const auto& launcher : launchers) {
        SCOPED_TRACE(launcher.name);
        EXPECT_EQ(ProgramTable::name({launcher.name, "vite"}), "vite");
        EXPECT_EQ(ProgramTable::name({launcher.name, "python3", "-m", "pytest"}), "pytest");
        // "serve" is no known program, so the launcher names itself.
        EXPECT_EQ(ProgramTable::name({launcher.name, "serve"}), launcher.name);
        // Each launcher is tried with all four words, so those it must not skip are covered too:
        // "pnpm dlx vite" gives vite, but "uv dlx vite" stops at "dlx" and gives uv.
        for (const std::string word : {"run", "x", "exec", "dlx"}) {
            const bool skips = std::find(launcher.skips.begin(), launcher.skips.end(), word) != launcher.skips.end();
            EXPECT_EQ(ProgramTable::name({launcher.name, word, "vite"}), skips ? "vite" : launcher.name) << word;
        }
    }

    // One script extension is removed, whichever it is; others are part of the name.
    for (const std::string extension : {".js", ".mjs", ".cjs", ".ts", ".mts", ".py", ".rb"}) {
        SCOPED_TRACE(extension);
        EXPECT_EQ(ProgramTable::name({"node", "bin/vite" + extension}), "vite");
        // Removing one extension from "vite.js.js" leaves "vite.js", which is no known program, so
        // the interpreter's name remains.
        EXPECT_EQ(ProgramTable::name({"node", "bin/vite" + extension + extension}), "node");
    }
    // These lie close to accepted extensions but are not removed, so "vite.tsx" is looked up whole
    // and not found.
    for (const std::string extension : {".jsx", ".tsx", ".cts", ".pyc", ".sh"})
        EXPECT_EQ(ProgramTable::name({"node", "vite" + extension}), "node") << extension;
}

// The answer is a name already found, and the arguments are what the process was started with;
// both take part in the decision.
TEST(ProgramTableTests, ShellsAndBareInterpretersAreWrappers) {
    struct Case { std::string answer; std::optional<Vector> arguments; bool wrapper; };
    // A shell is a wrapper by its name alone, compared with case and after dropping one leading
    // "-", the usual mark of a login shell. An interpreter also needs its arguments: node with
    // "server.js" is a wrapper because nothing better was found, with a path to jest it is not,
    // and without arguments it is not either.
    const Case cases[] = {
        {"zsh", std::nullopt, true},  {"-zsh", Vector{"-zsh"}, true}, {"bash", std::nullopt, true},
        {"sh", std::nullopt, true},   {"dash", std::nullopt, true},   {"ksh", std::nullopt, true},
        {"fish", std::nullopt, true}, {"csh", std::nullopt, true},    {"tcsh", std::nullopt, true},
        {"--zsh", std::nullopt, false}, // one leading "-" only
        {"Zsh", std::nullopt, false},
        {"node", Vector{"node", "server.js"}, true},
        {"node", Vector{"node", "node_modules/.bin/jest"}, false},
        {"node", std::nullopt, false},
        {"python", Vector{"python3", "-c", "1"}, true},
        {"ruby", Vector{"ruby", "bin/rails"}, false},
        {"npx", Vector{"npx", "node", "server.js"}, false}, // a launcher is not an interpreter
        {"vite", Vector{"node", "vite"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer + " " + ::testing::PrintToString(c.arguments));
        EXPECT_EQ(ProgramTable::isWrapper(c.answer, c.arguments), c.wrapper);
    }
}

// Reported text is not parsed like an argument vector: an exact alias is replaced, and other text
// comes back unchanged, including different case, spaces and the empty string.
TEST(ProgramTableTests, ReportedNamesMapAliasesExactly) {
    struct Case { std::string reported; std::string name; };
    const Case cases[] = {{"flyctl", "fly"}, {"nuxi", "nuxt"}, {"claude", "claude"}, {"Claude", "Claude"},
                          {"my tool", "my tool"}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reported);
        EXPECT_EQ(ProgramTable::reportedName(c.reported), c.name);
    }
    // The count and both ends repeat what the full list above holds, so adding a program means
    // changing this number as well.
    EXPECT_EQ(ProgramTable::programs().size(), 44u);
    EXPECT_EQ(ProgramTable::programs().front().name, "vite");
    EXPECT_EQ(ProgramTable::programs().back().name, "docker");
}
