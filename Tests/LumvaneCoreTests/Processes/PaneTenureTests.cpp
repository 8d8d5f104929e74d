/*
 * Runs PaneTenure through its life with made-up pty readings and lookups, so no terminal or
 * process is needed. A change of reading begins a tenure, a later identity of the same process
 * settles it, and the end hands out the root and leaves the tenure empty. Identity lookup,
 * free-number check, settling and retiring are passed in as callables, which lets the tests record
 * which were called and in what order.
 */
#include "LumvaneCore/Processes/PaneTenure.h"

#include <gtest/gtest.h>

using lumvane::PaneTenure;
using lumvane::ProcessIdentity;
using lumvane::SessionRoot;

namespace {

using Reading = PaneTenure::PtyReading;

// Only the start time can vary, so shell(999) is another process under the same pid 300.
ProcessIdentity shell(std::uint64_t startedAt = 1000) { return ProcessIdentity{300, 1, startedAt, std::nullopt, false, false}; }

ProcessIdentity leading(ProcessIdentity identity) {
    identity.leads = identity.pid;
    return identity;
}

auto naming(std::optional<ProcessIdentity> identity) {
    return [identity](pid_t) { return identity; };
}

auto wasFree(bool free) {
    return [free](pid_t) { return free; };
}

} // namespace

TEST(PaneTenureTests, BeginsOnlyWithANewStartGeneration) {
    struct Case { Reading before; Reading after; bool acquired; };
    // The generation only has to differ: 5 to 4 begins a tenure as well as 1 to 2. A new pid under
    // the same generation does not, nor does a new generation whose pid is 0.
    const Case cases[] = {{{0, 1}, {300, 2}, true}, {{300, 1}, {300, 1}, false}, {{0, 1}, {0, 2}, false},
                          {{250, 1}, {300, 1}, false}, {{300, 5}, {300, 4}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.after.shellPid << " generation " << c.after.generation);
        EXPECT_EQ(PaneTenure::acquired(c.before, c.after), c.acquired);
        PaneTenure tenure;
        EXPECT_EQ(tenure.began(c.before, c.after, naming(shell()), wasFree(true)), c.acquired);
        EXPECT_EQ(tenure, (c.acquired ? PaneTenure{shell(), true, true} : PaneTenure{}));
    }

    // An unreadable identity still holds the terminal; its number cannot have been free.
    PaneTenure unreadable;
    // The check would answer true, so both the false flag and the zero count show that it is
    // skipped without an identity.
    int asked = 0;
    EXPECT_TRUE(unreadable.began({0, 1}, {300, 2}, naming(std::nullopt), [&](pid_t) { ++asked; return true; }));
    EXPECT_EQ(unreadable, (PaneTenure{std::nullopt, false, true}));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(unreadable.root(), std::nullopt);
}

TEST(PaneTenureTests, SettlesOnlyTheSameProcess) {
    PaneTenure tenure;
    ASSERT_TRUE(tenure.began({0, 1}, {300, 2}, naming(shell()), wasFree(false)));
    EXPECT_FALSE(tenure.settled(leading(shell(999))));  // the pane was started again meanwhile
    EXPECT_EQ(tenure.started, shell());
    EXPECT_TRUE(tenure.settled(leading(shell())));
    // The same identity again changes nothing, so the answer is false.
    EXPECT_FALSE(tenure.settled(leading(shell())));
    EXPECT_EQ(tenure.root(), (SessionRoot{leading(shell()), false}));
    PaneTenure empty;
    EXPECT_FALSE(empty.settled(leading(shell())));
    EXPECT_EQ(empty, PaneTenure{});
}

TEST(PaneTenureTests, EndsOnceGivingTheSettledRootBeforeRetiring) {
    PaneTenure tenure;
    ASSERT_TRUE(tenure.began({0, 1}, {300, 2}, naming(shell()), wasFree(true)));
    std::vector<std::string> steps;
    // Both callables write to one list, which makes their relative order visible.
    const auto settling = [&](const ProcessIdentity& identity) { steps.push_back("settle"); return leading(identity); };
    const auto retire = [&] { steps.push_back("retire"); };

    EXPECT_EQ(tenure.end(settling, retire), (SessionRoot{leading(shell()), true}));
    EXPECT_EQ(steps, (std::vector<std::string>{"settle", "retire"}));
    EXPECT_EQ(tenure, PaneTenure{});
    // The first end emptied the tenure, so a repeated end calls neither callable.
    EXPECT_EQ(tenure.end(settling, retire), std::nullopt);
    EXPECT_EQ(steps.size(), 2u);

    // A tenure that holds the terminal without an identity still retires it.
    PaneTenure unreadable;
    ASSERT_TRUE(unreadable.began({0, 1}, {300, 2}, naming(std::nullopt), wasFree(true)));
    EXPECT_EQ(unreadable.end(settling, retire), std::nullopt);
    // Only "retire" is added, as there is no identity to settle.
    EXPECT_EQ(steps, (std::vector<std::string>{"settle", "retire", "retire"}));
}
