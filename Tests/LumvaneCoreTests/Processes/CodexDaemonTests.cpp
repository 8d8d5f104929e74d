/*
 * Runs a table of argument vectors through CodexDaemon::matches, which must tell the daemon by the
 * order of its words.
 */
#include "LumvaneCore/Processes/CodexDaemon.h"

#include <gtest/gtest.h>

using lumvane::CodexDaemon;

TEST(CodexDaemonTests, RecognisesTheDaemonAfterTheExecutable) {
    using Vector = std::vector<std::string>;
    struct Case { Vector arguments; bool matches; };
    // The marker, either --managed-daemon or the adjacent pair daemon pid-update-loop, counts only
    // after app-server; other words may lie between, as "--listen x" does.
    const Case cases[] = {
        {{"codex", "app-server", "--managed-daemon"}, true},
        {{"codex", "app-server", "--listen", "x", "--managed-daemon"}, true},
        {{"codex", "app-server", "word", "daemon", "pid-update-loop"}, true},
        {{"codex", "daemon", "pid-update-loop", "app-server"}, false},
        {{"app-server", "--managed-daemon"}, false},  // the first element is the executable
        {{"codex", "--managed-daemon", "app-server"}, false},
        {{"codex", "app-server", "daemon", "word", "pid-update-loop"}, false},
        {{"codex", "app-server", "daemon"}, false},
        {{"codex", "App-Server", "--managed-daemon"}, false},
        {{"codex"}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        // All rows share one assertion, so a failure is told apart by the vector printed here.
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        EXPECT_EQ(CodexDaemon::matches(c.arguments), c.matches);
    }
}
