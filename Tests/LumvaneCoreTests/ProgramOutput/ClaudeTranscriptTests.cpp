/*
 * Checks how a title is learned from a transcript that holds one JSON object per line, first on
 * text in memory, then on files that grow, shrink, get replaced or vanish. Names collects the
 * candidates for a title and returns how many bytes it has finished with; Reader pairs such names
 * with a path and an offset, so that a later read goes on where the last one stopped. The file
 * tests write, read, change the file and read again with the same Reader, because what it carries
 * from one call to the next is what they check.
 */
#include "LumvaneCore/ProgramOutput/ClaudeTranscript.h"

#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Support/TemporaryFolder.h"

namespace ClaudeTranscript = lumvane::ClaudeTranscript;
using lumvane::testing::TemporaryFolder;
using nlohmann::json;

namespace {

// LUMVANE_FIXTURES has to come from the build as a macro; without it this file does not compile.
const std::filesystem::path fixtures = std::filesystem::path(LUMVANE_FIXTURES) / "ClaudeTranscript";

// Gives one transcript line without its line feed, so callers add "\n" or use joined. The
// library's json type keeps object keys sorted, so the text starts with "isSidechain" and
// "message", and "type" follows the whole content. These lines therefore also show that a user
// message is recognised when its type comes late.
std::string userLine(const json& content) {
    return json{{"type", "user"}, {"isSidechain", false}, {"message", {{"role", "user"}, {"content", content}}}, {"uuid", "u1"}}
        .dump();
}

// Ends every line with a line feed, the last one too, so that a reader can count the whole text as
// finished. Tests that need an open last line append it themselves.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

// Truncating keeps the same file under the path, unlike a rename, and the tests for overwritten
// and shortened files depend on that. The stream closes on return, so the bytes are in the file
// before the next read.
void write(const std::filesystem::path& path, std::string_view text, std::ios::openmode mode = std::ios::trunc) {
    std::ofstream out(path, std::ios::binary | mode);
    out << text;
}

// The app mode takes the place of the default trunc, so what is already in the file stays.
void append(const std::filesystem::path& path, std::string_view text) { write(path, text, std::ios::app); }

} // namespace

TEST(ClaudeTranscriptTests, FirstPromptIsWhatTheUserTyped) {
    // A title of nullopt means that the message gives no title at all, which is different from an
    // empty one.
    struct Case { json content; std::optional<std::string> title; };
    // The content may be a string or an array of parts, of which the image is passed over and the
    // text taken. A command gives its name plus trimmed arguments, so "  42 " becomes "/review 42"
    // and blank arguments add nothing. A lowercase tag at the start hides the message, even when
    // cut off after a tab, but "<Foo> bar" and a bare "<foo" are ordinary text. Only the first
    // line counts, so one that starts with a line feed gives nothing, and trimming also removes
    // the wide space U+3000.
    const Case cases[] = {
        {"Fix the login page\nand add tests", "Fix the login page"},
        {json::array({{{"type", "image"}, {"source", json::object()}}, {{"type", "text"}, {"text", "hello"}}}), "hello"},
        {"<command-name>/review</command-name>\n<command-args>  42 </command-args>", "/review 42"},
        {"<command-name>/clear</command-name> <command-args></command-args>", "/clear"},
        {"<command-name>/clear</command-name> <command-args>   </command-args>", "/clear"},
        {"<bash-input>git status</bash-input>", "! git status"},
        {"<system-reminder>be brief</system-reminder>", std::nullopt},
        {"<a1_b-c\tx", std::nullopt},
        {"[Request interrupted by user for tool use]", std::nullopt},
        {"<Foo> bar", "<Foo> bar"},
        {"<foo", "<foo"},
        {"Run <command-namex>a</command-namex> <command-name>/x</command-name>",
         "Run <command-namex>a</command-namex> <command-name>/x</command-name>"},
        {"\nsecond line", std::nullopt},
        {"  \t Refactor X \u3000 ", "Refactor X"},
        {json::array(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content.dump());
        EXPECT_EQ(ClaudeTranscript::titleIn(userLine(c.content) + "\n"), c.title);
    }
}

// A missing isSidechain is no obstacle, as the spaced line shows, but a true isMeta or isSidechain
// rules the line out, and so does a role that is absent or not "user". In the last row the word
// tool_result stands in an unrelated member, and that alone is enough to leave the message out.
TEST(ClaudeTranscriptTests, OnlyMainThreadUserMessagesGiveThePrompt) {
    const std::string real = userLine("Refactor X");
    struct Case { std::string line; std::optional<std::string> title; };
    const Case cases[] = {
        {real, "Refactor X"},
        {R"({"type": "user", "isSidechain": false, "message": {"role": "user", "content": "Spaced"}})", "Spaced"},
        {R"({"type":"user","isMeta":true,"message":{"role":"user","content":"meta"}})", std::nullopt},
        {R"({"type":"user","isSidechain":true,"message":{"role":"user","content":"side"}})", std::nullopt},
        {R"({"type":"user","message":{"role":"assistant","content":"not the user"}})", std::nullopt},
        {R"({"type":"user","message":{"content":"no role"}})", std::nullopt},
        {R"({"type":"user","message":{"role":"user","content":"x","note":"tool_result"}})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ClaudeTranscript::titleIn(c.line + "\n"), c.title);
    }
}

// The order holds wherever the lines stand in the file: a custom title wins before or after a
// generated one, and among custom titles the last one that isn't blank counts. A command such as
// /clear is the last resort, used only when there is no real prompt.
TEST(ClaudeTranscriptTests, TitlePriorityIsUserThenAgentThenSummaryThenPrompt) {
    const std::string prompt = userLine("Refactor X");
    const std::string custom = R"({"type":"custom-title","customTitle":"Mine"})";
    const std::string customLater = R"({"type":"custom-title","customTitle":"Mine again"})";
    const std::string blankCustom = R"({"type":"custom-title","customTitle":"   "})";
    const std::string generated = R"({"type":"ai-title","aiTitle":"Agent's"})";
    // A summary counts only while its leafUuid names the latest main-thread entry. It stands
    // before that entry in these cases, so the match can't be settled when the summary line itself
    // is read.
    const std::string summaryOfA = R"({"type":"summary","summary":"Summary of a","leafUuid":"a"})";
    const std::string summarySpaced = R"({"type": "summary", "summary": "Spaced summary", "leafUuid": "a"})";
    // The padding pushes "type" away from the start of the line, where a summary is no longer
    // recognised; the title then falls back to the prompt.
    const std::string summaryLate =
        R"({"padding":"....................................................","type":"summary","summary":"Late","leafUuid":"a"})";
    const std::string mainA = R"({"isSidechain":false,"type":"assistant","uuid":"a"})";
    const std::string mainB = R"({"isSidechain":false,"type":"assistant","uuid":"b"})";
    // Being a side chain, this entry must not become the leaf; if it did, the summary of "a" would
    // stop applying.
    const std::string sideC = R"({"isSidechain":true,"type":"assistant","uuid":"c"})";
    const std::string clear = userLine("<command-name>/clear</command-name>");
    struct Case { const char* name; std::vector<std::string> lines; std::optional<std::string> title; };
    const Case cases[] = {
        {"custom before agent", {prompt, custom, generated}, "Mine"},
        {"custom after agent", {generated, custom, prompt}, "Mine"},
        {"latest custom", {custom, customLater}, "Mine again"},
        {"blank custom ignored", {blankCustom, generated}, "Agent's"},
        {"agent before summary", {summaryOfA, mainA, generated, prompt}, "Agent's"},
        {"summary of the leaf", {prompt, summaryOfA, mainA}, "Summary of a"},
        {"spaced summary", {prompt, summarySpaced, mainA}, "Spaced summary"},
        {"summary of an older leaf", {prompt, summaryOfA, mainA, mainB}, "Refactor X"},
        {"side chain is no leaf", {prompt, summaryOfA, mainA, sideC}, "Summary of a"},
        {"summary type beyond 64 bytes", {prompt, summaryLate, mainA}, "Refactor X"},
        {"prompt before command", {clear, prompt}, "Refactor X"},
        {"command alone", {clear}, "/clear"},
        {"nothing", {mainA}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClaudeTranscript::titleIn(joined(c.lines)), c.title);
    }
}

// Each damaged line is complete, with its line feed, but is cut JSON, has a member of the wrong
// type, holds a byte that is not UTF-8, or is an array instead of an object. None of them may stop
// the reading or leave a value behind.
TEST(ClaudeTranscriptTests, DamagedLinesAreSkippedAndTheirNeighboursRead) {
    const std::vector<std::string> lines = {
        R"({"type":"custom-title","customTitle":)",
        R"({"type":"custom-title","customTitle":5})",
        R"({"type":"ai-title","aiTitle":"Kept","isMeta":"yes"})",
        R"({"type":"user","message":{"role":"user","content":null}})",
        R"({"type":"user","message":{"role":"user"}})",
        R"({"type":"user","message":{"role":"user","content":["not an object"]}})",
        R"({"type":"user","message":{"role":"user","content":[{"type":"text","text":7}]}})",
        "{\"type\":\"user\",\"message\":{\"role\":\"user\",\"content\":\"bad \xff byte\"}}",
        R"([{"type":"user","message":{"role":"user","content":"in an array"}}])",
        R"({"type":"ai-title","aiTitle":null})",
        R"({"type":"ai-title","aiTitle":"Agent's","customTitle":null})",
        userLine("Refactor X"),
    };
    ClaudeTranscript::Names names;
    const auto text = joined(lines);
    // Skipped lines count as finished too. If they did not, a reader would stay in front of a
    // damaged line and meet it again on each read.
    EXPECT_EQ(names.read(text), text.size());
    EXPECT_EQ(names.custom, std::nullopt);
    // Comes from the line that also has a null customTitle: a null in one member doesn't spoil
    // another, and the aiTitle of null before it sets nothing.
    EXPECT_EQ(names.generated, "Agent's");
    EXPECT_EQ(names.prompt, "Refactor X");
}

TEST(ClaudeTranscriptTests, ReadsTheFixtureConversation) {
    ClaudeTranscript::Reader reader(fixtures / "conversation.jsonl");
    reader.read();
    // Holds only because the fixture ends with a line feed; an open last line would stay outside
    // the offset.
    EXPECT_EQ(reader.offset, std::filesystem::file_size(fixtures / "conversation.jsonl"));
    EXPECT_EQ(reader.names.command, "/clear");
    EXPECT_EQ(reader.names.prompt, "Fix the login page");
    EXPECT_EQ(reader.names.leaf, "b2");
    EXPECT_EQ(reader.names.title(), "Login page repair");
    EXPECT_EQ(ClaudeTranscript::titleAt(fixtures / "titled.jsonl"), "Login work");
    // A file that doesn't exist gives no title, and no exception either.
    EXPECT_EQ(ClaudeTranscript::titleAt(fixtures / "missing.jsonl"), std::nullopt);
}

TEST(ClaudeTranscriptTests, AppendedLinesAreReadOnce) {
    TemporaryFolder folder;
    const auto path = folder.path() / "t.jsonl";
    const std::string first = R"({"type":"ai-title","aiTitle":"First"})" "\n";
    write(path, first);
    ClaudeTranscript::Reader reader(path);
    reader.read();
    EXPECT_EQ(reader.names.title(), "First");
    EXPECT_EQ(reader.offset, first.size());

    // Overwrite the consumed line in place, same length: a reader that went back to the start
    // would now see "Xxxxx".
    write(path, R"({"type":"ai-title","aiTitle":"Xxxxx"})" "\n");
    // Appending before the next read matters: the file is then longer than the offset, so the
    // reader sees plain growth and starts at the new line.
    append(path, userLine("Refactor X") + "\n");
    reader.read();
    EXPECT_EQ(reader.names.generated, "First");
    EXPECT_EQ(reader.names.prompt, "Refactor X");
    EXPECT_EQ(reader.offset, std::filesystem::file_size(path));

    // A copy takes the whole state of the reader, so the comparison below shows that a read with
    // nothing new changes neither names nor offset.
    const auto before = reader;
    reader.read();
    EXPECT_EQ(reader, before);
}

TEST(ClaudeTranscriptTests, LineCutInTheMiddleIsReadWhenCompleted) {
    TemporaryFolder folder;
    const auto path = folder.path() / "t.jsonl";
    const std::string whole = R"({"type":"custom-title","customTitle":"Login work"})";
    const std::string prompt = userLine("Refactor X") + "\n";
    // The first 20 bytes are {"type":"custom-titl, so the cut falls inside the type's value and
    // the piece is not valid JSON yet.
    write(path, prompt + whole.substr(0, 20));
    ClaudeTranscript::Reader reader(path);
    reader.read();
    EXPECT_EQ(reader.names.title(), "Refactor X");
    // The offset stops after the last line feed, so the cut line will be read from its beginning
    // once the rest is there.
    EXPECT_EQ(reader.offset, prompt.size());

    append(path, whole.substr(20));
    reader.read();
    EXPECT_EQ(reader.names.title(), "Login work") << "a complete last line counts at once";
    EXPECT_EQ(reader.offset, prompt.size()) << "but is read again until its line feed arrives";

    // The leading line feed closes the custom title's line. That line is now read a second time,
    // which must leave the same title, and the offset can move past it.
    append(path, "\n" R"({"type":"ai-title","aiTitle":"Agent's"})" "\n");
    reader.read();
    EXPECT_EQ(reader.names.custom, "Login work");
    EXPECT_EQ(reader.names.generated, "Agent's");
    EXPECT_EQ(reader.offset, std::filesystem::file_size(path));
}

TEST(ClaudeTranscriptTests, ALongTranscriptIsReadAsWholeLinesAcrossItsPieces) {
    // Beyond a megabyte the reader holds the file a piece at a time; lines that straddle a piece
    // must be read whole and exactly once, like in a short file.
    constexpr std::size_t seam = std::size_t{1} << 20;
    // Each filler is a main-thread entry of more than 900 bytes with its own uuid, so each one
    // becomes the leaf in turn and a lost or torn line can show in the names.
    const auto filler = [](std::size_t i) {
        return R"({"isSidechain":false,"type":"assistant","uuid":"a)" + std::to_string(i) + R"(","text":")" +
               std::string(900, 'x') + "\"}\n";
    };
    std::string text = userLine("Refactor X") + "\n";
    std::size_t i = 0;
    // Stops while more than 64 bytes are left before seam - 10. The padding line needs 30 bytes
    // besides its filling, so the unsigned subtraction below can't wrap around.
    while (text.size() + filler(i).size() + 64 < seam - 10)
        text += filler(i++);
    const std::string padded = R"({"type":"assistant","pad":")";
    // The 3 stands for the closing quote, brace and line feed, which brings the text to exactly
    // seam - 10 bytes.
    text += padded + std::string(seam - 10 - text.size() - padded.size() - 3, 'p') + "\"}\n";
    // The title line that follows has its first 10 bytes, {"type":"a, before the seam and the rest
    // behind it. Were this length off, the test could pass without any line known to straddle.
    ASSERT_EQ(text.size(), seam - 10);
    text += R"({"type":"ai-title","aiTitle":"Across the seam"})" "\n";
    // Goes on past the second seam, so that the reader has to carry its place over more than one
    // piece.
    while (text.size() < 2 * seam + 5000)
        text += filler(i++);
    text += R"({"isSidechain":false,"type":"assistant","uuid":"last"})" "\n";
    text += R"({"type":"summary","summary":"Summed up","leafUuid":"last"})" "\n";
    // Has no line feed on purpose: its title counts at once, but its bytes stay outside the
    // offset, which is why text.size() is expected below and not the size of the file.
    const std::string cut = R"({"type":"custom-title","customTitle":"Still being written"})";

    TemporaryFolder folder;
    const auto path = folder.path() / "t.jsonl";
    write(path, text + cut);
    ClaudeTranscript::Reader reader(path);
    reader.read();
    EXPECT_EQ(reader.names.generated, "Across the seam");
    EXPECT_EQ(reader.names.prompt, "Refactor X");
    EXPECT_EQ(reader.names.leaf, "last");
    EXPECT_EQ(reader.names.summary(), "Summed up");
    EXPECT_EQ(reader.names.custom, "Still being written");
    EXPECT_EQ(reader.offset, text.size());
    // The same bytes read in one go serve as the reference: cutting the file into pieces must not
    // change any of the names.
    ClaudeTranscript::Names whole;
    EXPECT_EQ(whole.read(text + cut), text.size());
    EXPECT_EQ(reader.names, whole);

    append(path, "\n" R"({"isSidechain":false,"type":"assistant","uuid":"newer"})" "\n");
    reader.read();
    EXPECT_EQ(reader.offset, std::filesystem::file_size(path));
    // The summary belongs to "last" and no longer fits this leaf, but the custom title stands
    // above it anyway.
    EXPECT_EQ(reader.names.leaf, "newer");
    EXPECT_EQ(reader.names.title(), "Still being written");
}

TEST(ClaudeTranscriptTests, ShorterFileIsReadAgainFromItsStart) {
    TemporaryFolder folder;
    const auto path = folder.path() / "t.jsonl";
    write(path, joined({R"({"type":"custom-title","customTitle":"Old and long title"})", userLine("Old prompt")}));
    ClaudeTranscript::Reader reader(path);
    reader.read();
    ASSERT_EQ(reader.names.title(), "Old and long title");

    const std::string replaced = userLine("New") + "\n";
    // Same file, now shorter than the offset. The old names must go along with the old offset,
    // otherwise the custom title would outlive the line it came from.
    write(path, replaced);
    reader.read();
    EXPECT_EQ(reader.names.custom, std::nullopt);
    EXPECT_EQ(reader.names.prompt, "New");
    EXPECT_EQ(reader.offset, replaced.size());

    // An empty file is still a readable one, so it clears everything, whereas a file that can't be
    // read leaves the names alone.
    write(path, "");
    reader.read();
    EXPECT_EQ(reader.names, ClaudeTranscript::Names{});
    EXPECT_EQ(reader.offset, 0u);
}

TEST(ClaudeTranscriptTests, AnotherFileInTheTranscriptsPlaceIsReadFromItsStart) {
    // Written beside and renamed over the transcript, as a restore or a rewrite does: the offset
    // counted bytes of the old file and means nothing in the new one, whatever its length.
    const std::string old = joined({R"({"type":"custom-title","customTitle":"Old title"})", userLine("Old prompt")});
    struct Case { const char* name; std::string replacement; std::optional<std::string> custom; std::string prompt; };
    // "Old" and "New" have the same length, so in the second case the replacement is exactly as
    // long as the old file and its size gives no hint of the change.
    const Case cases[] = {
        {"longer", joined({userLine("New prompt"), R"({"type":"custom-title","customTitle":"A new and longer title"})"}),
         "A new and longer title", "New prompt"},
        {"as long", joined({R"({"type":"custom-title","customTitle":"New title"})", userLine("New prompt")}),
         "New title", "New prompt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const auto path = folder.path() / "t.jsonl";
        write(path, old);
        ClaudeTranscript::Reader reader(path);
        reader.read();
        ASSERT_EQ(reader.names.title(), "Old title");

        // Rules out that the check for a shorter file explains the result; the reader has to
        // notice that another file is there.
        ASSERT_GE(c.replacement.size(), old.size());
        write(folder.path() / "beside", c.replacement);
        // The rename puts a different file under the path in one step, where write would have
        // refilled the old one.
        std::filesystem::rename(folder.path() / "beside", path);
        reader.read();
        EXPECT_EQ(reader.names.custom, c.custom);
        EXPECT_EQ(reader.names.prompt, c.prompt);
        EXPECT_EQ(reader.offset, c.replacement.size());

        // Appended to afterwards, the new file is read on as usual.
        append(path, R"({"type":"ai-title","aiTitle":"Agent's"})" "\n");
        // Only the appended line is new here, so the prompt checked below must have been kept from
        // the read before.
        reader.read();
        EXPECT_EQ(reader.names.generated, "Agent's");
        EXPECT_EQ(reader.names.prompt, c.prompt);
    }
}

TEST(ClaudeTranscriptTests, UnreadableFileKeepsWhatWasLearned) {
    TemporaryFolder folder;
    const auto path = folder.path() / "t.jsonl";
    write(path, userLine("Refactor X") + "\n");
    ClaudeTranscript::Reader reader(path);
    reader.read();
    const auto learned = reader;
    ASSERT_EQ(learned.names.prompt, "Refactor X");

    std::filesystem::remove(path);
    reader.read();
    EXPECT_EQ(reader, learned) << "vanished";

    // On POSIX systems a folder can be opened for reading, but reading bytes from it fails, so a
    // successful open is not enough to tell a transcript.
    std::filesystem::create_directory(path);
    reader.read();
    EXPECT_EQ(reader, learned) << "a folder in its place";
    // The name has to be free again, since mkfifo fails on a path that exists.
    std::filesystem::remove(path);

    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // A plain open of a pipe for reading waits until a writer comes. None ever does here, so a
    // reader that waited would hang the test instead of failing it.
    reader.read();
    EXPECT_EQ(reader, learned) << "a pipe in its place (and no wait for a writer)";
}

TEST(ClaudeTranscriptTests, ATerminalInTheTranscriptsPlaceNeverBecomesTheApplications) {
    // A process that leads its session without a controlling terminal (as a desktop-started
    // application may) would take any terminal it opens as its own, and die when it hangs up.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    TemporaryFolder folder;
    const auto path = folder.path() / "t.jsonl";
    // The link leads to the terminal side of the pair, so opening the transcript's path opens a
    // terminal.
    std::filesystem::create_symlink(ptsname(master), path);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Makes the child the leader of a new session without a controlling terminal. A forked
        // child never leads its process group, which setsid requires; the test process might.
        setsid();
        ClaudeTranscript::Reader reader(path);
        reader.read();
        // Opening /dev/tty works only for a process with a controlling terminal, so failure is the
        // good result and gives 0. _exit ends the child without running destructors or exit
        // handlers, which belong to the parent's copy of the test.
        _exit(open("/dev/tty", O_RDWR | O_NOCTTY) < 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(master);
    // The exit status means something only after a normal exit; a child killed by a signal has to
    // fail here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the reader made the terminal its controlling terminal";
}

TEST(ClaudeTranscriptTests, FindsTheTranscriptInAVisibleProjectFolder) {
    TemporaryFolder home;
    // The path is put together without touching the disk: no such folder exists yet.
    const auto projects = ClaudeTranscript::projectsFolder(home.path());
    EXPECT_EQ(projects, home.path() / ".claude" / "projects");
    // The id is parsed from capitals while the file name below is in lowercase, so the search must
    // use the lowercase form.
    const auto id = *lumvane::Uuid::parse("0F8FAD5B-D9CB-469F-A165-70867728950E");
    const std::string name = "0f8fad5b-d9cb-469f-a165-70867728950e.jsonl";
    EXPECT_EQ(ClaudeTranscript::find(id, projects), std::nullopt) << "no folder yet";

    // The folder has to be made first, because opening a stream for writing doesn't create missing
    // folders.
    std::filesystem::create_directories(projects / ".hidden");
    write(projects / ".hidden" / name, "");
    // A plain file among the project folders must be passed over without ending the search.
    write(projects / "stray-file", "");
    std::filesystem::create_directories(projects / "-home-ada-other");
    EXPECT_EQ(ClaudeTranscript::find(id, projects), std::nullopt) << "only a hidden folder holds it";

    std::filesystem::create_directories(projects / "-home-ada-app");
    write(projects / "-home-ada-app" / name, "");
    EXPECT_EQ(ClaudeTranscript::find(id, projects), projects / "-home-ada-app" / name);
    // With a transcript present, another id still finds nothing, so the file name decides and not
    // the mere presence of a file.
    EXPECT_EQ(ClaudeTranscript::find(lumvane::Uuid::random(), projects), std::nullopt);
}
