/*
 * Fixes how a process's argument list is reduced to the name of the program a person would
 * recognise. The tables go through ProgramTable::name, which looks past launchers and
 * interpreters, then isWrapper, which decides whether an answer is merely a shell or a bare
 * interpreter, and reportedName, which maps aliases. Each row is independent, so a new rule can be
 * pinned down by adding one.
 */
#include "LumvaneCore/ProgramTable.h"

#include <gtest/gtest.h>

using lumvane::ProgramTable;

namespace {
using Vector = std::vector<std::string>;
}

TEST(ProgramTableTests, NamesWhatLaunchersAndInterpretersRun) {
    // An empty name means the first word is neither a launcher nor an interpreter; a launcher
    // whose target is not recognised answers with its own name instead.
    struct Case { Vector arguments; std::optional<std::string> name; };
    // Options are skipped until a word could name a program; that word loses its directory and one
    // script extension and is looked up. "vite.min.js" becomes "vite.min", which is unknown, so
    // the answer falls back to "node". The fallback is the outermost word: "npx node server.js"
    // gives "npx", not "node". Interpreters match regardless of case and version, as "Python3" and
    // "node18" show, and answer without the version, while npm has to match exactly. An eval
    // option such as -c ends the search, since what follows is code and not a program.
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
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        EXPECT_EQ(ProgramTable::name(c.arguments), c.name);
    }
}

TEST(ProgramTableTests, ShellsAndBareInterpretersAreWrappers) {
    struct Case { std::string answer; std::optional<Vector> arguments; bool wrapper; };
    // A shell counts from the answer alone, with or without arguments, and may carry the single
    // "-" of a login shell. An interpreter needs its arguments: "node" is a wrapper with
    // "server.js", which names nothing, but not with jest, which does, and not when the arguments
    // are unknown.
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
        SCOPED_TRACE(c.answer + " " + testing::PrintToString(c.arguments));
        EXPECT_EQ(ProgramTable::isWrapper(c.answer, c.arguments), c.wrapper);
    }
}

TEST(ProgramTableTests, ReportedNamesMapAliasesExactly) {
    struct Case { std::string reported; std::string name; };
    // A name without an alias comes back unchanged, including its case, its spaces and the empty
    // text, so a program may report a name the table does not know.
    const Case cases[] = {{"flyctl", "fly"}, {"nuxi", "nuxt"}, {"claude", "claude"}, {"Claude", "Claude"},
                          {"my tool", "my tool"}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reported);
        EXPECT_EQ(ProgramTable::reportedName(c.reported), c.name);
    }
    // Adding or removing a program has to change this count as well, and the two checks after it
    // hold the first and last entries in place.
    EXPECT_EQ(ProgramTable::programs().size(), 44u);
    EXPECT_EQ(ProgramTable::programs().front().name, "vite");
    EXPECT_EQ(ProgramTable::programs().back().name, "docker");
}
