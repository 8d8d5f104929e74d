/*
 * Checks that a child does not outlive a test program that dies without running destructors. The
 * middle process sends its own child's pid through a pipe and exits at once; the test then watches
 * that pid.
 */
#include "Support/ChildProcess.h"

#include "LumvaneCore/Processes/ProcessTable.h"

#include <gtest/gtest.h>

using lumvane::ProcessTable;
using lumvane::testing::ChildProcess;
using lumvane::testing::eventually;

TEST(ChildProcessTests, AChildGoesWithATestProgramThatDiesWithoutCleaningUp) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // Stands for a test program that crashes: it makes a child and dies without running the
    // child's destructor.
    ChildProcess crashing([ready] {
        ChildProcess idle([] {
            for (;;)
                ::pause();
        });
        const pid_t pid = idle.pid();
        (void)!::write(ready[1], &pid, sizeof pid);
        ::_exit(1);
    });
    pid_t orphan = 0;
    // Blocks until the pid arrives, so the inner child is known to have started.
    ASSERT_EQ(::read(ready[0], &orphan, sizeof orphan), static_cast<ssize_t>(sizeof orphan));
    ::close(ready[0]);
    ::close(ready[1]);
    crashing.reap(true);
    // The end may take a moment, hence the polling. A defunct process counts as gone: it no longer
    // runs and only waits to be reaped.
    EXPECT_TRUE(eventually([&] {
        const auto left = ProcessTable::stat(orphan);
        return !left || left->isDefunct();
    }));
}
