/*
 * Takes a project store through its life on disk and in memory: loading, setting an unusable file
 * aside, adding, renaming, removing and writing back. Changes stay in memory and mark the store
 * until writeIfNeeded puts them in the file. The same folder rules run through the tests: paths
 * are compared standardized, no folder is held twice, and the deepest project covering a path owns
 * the sessions in it.
 */
#include "LumvaneCore/Sessions/ProjectStore.h"

#include <gtest/gtest.h>

#include "Support/StoreFolder.h"

namespace lumvane {
namespace {

constexpr const char* fileName = "projects.json";

class ProjectStoreTests : public ::testing::Test {
protected:
    testing::StoreFolder folder;

    ProjectStore open() const { return ProjectStore(folder.file(fileName).string()); }
    static Session sessionIn(const std::string& directory) {
        return Session(Uuid::random(), SessionKind::terminal, directory);
    }
    // Reduces a group to its directories, as sessionIn gives each session a random id that a test
    // could not spell out.
    static std::vector<std::string> directories(const ProjectSessions& group) {
        std::vector<std::string> found;
        for (const auto& session : group.sessions) found.push_back(session.directory);
        return found;
    }
};

TEST_F(ProjectStoreTests, AMissingFileIsAnEmptyStoreThatWritesNothing) {
    ProjectStore store = open();
    EXPECT_TRUE(store.projects().empty());
    EXPECT_FALSE(store.needsWriting());
    EXPECT_FALSE(store.wasSetAside());
    EXPECT_FALSE(store.writeIfNeeded());
    EXPECT_TRUE(folder.names().empty());
}

TEST_F(ProjectStoreTests, AnUnreadableFileIsSetAsideWholeAndAnEmptyListWritten) {
    // A valid entry without its braces, so a case can append one bad part and know the failure
    // comes from that.
    const std::string entry = R"("id": "6F9619FF-8B86-D011-B42D-00CF4FC964FF", "directory": "/a", "name": "a")";
    // A wrong type spoils the whole file, unlike an unknown name: colour 3 sets it aside, while
    // colour "mauve" in the next test merely reads as graphite. One bad element is enough, as the
    // 7 after a good entry shows.
    for (const std::string& bytes : std::vector<std::string>{std::string(), std::string("garbage"), std::string("{}"), std::string("null"),
                                    "[{" + entry + R"(, "colour": 3}])", "[{" + entry + R"(, "icon": true}])",
                                    R"([{"id": "nope", "directory": "/a", "name": "a"}])",
                                    R"([{"id": "6F9619FF-8B86-D011-B42D-00CF4FC964FF", "directory": "/a"}])",
                                    "[{" + entry + "}, 7]"}) {
        folder.expectSetAside(
            fileName, "projects-broken.json", bytes,
            [](const std::string& path) {
                ProjectStore store(path);
                EXPECT_TRUE(store.wasSetAside());
                EXPECT_TRUE(store.projects().empty());
                return store;
            },
            nlohmann::json::array());
    }
}

TEST_F(ProjectStoreTests, ReadsEveryFieldLeniently) {
    // The escaped slashes decode to /work/app/, which loses its trailing slash, and the lower-case
    // id equals its upper-case form. /work/./app standardizes to the first entry's folder, so the
    // third entry is dropped and the first keeps the name App.
    folder.put(fileName, R"([
        {"id": "6f9619ff-8b86-d011-b42d-00cf4fc964ff", "directory": "\/work\/app\/", "name": "App",
         "icon": "hammer", "colour": "blue", "extra": [1]},
        {"id": "7F9619FF-8B86-D011-B42D-00CF4FC964FF", "directory": "/work/tool", "name": "Tool",
         "icon": null, "colour": "mauve"},
        {"id": "8F9619FF-8B86-D011-B42D-00CF4FC964FF", "directory": "/work/./app", "name": "Again"}
    ])");
    ProjectStore store = open();
    ASSERT_EQ(store.projects().size(), 2u);
    EXPECT_EQ(store.projects()[0], Project(*Uuid::parse("6F9619FF-8B86-D011-B42D-00CF4FC964FF"), "/work/app", "App",
                                           Project::Icon::hammer, Project::Colour::blue));
    EXPECT_EQ(store.projects()[1].icon, Project::Icon::folder);
    EXPECT_EQ(store.projects()[1].colour, Project::Colour::graphite);
    // Dropping the duplicate and replacing odd values does not mark the store, so merely opening a
    // file never rewrites it.
    EXPECT_FALSE(store.needsWriting());
}

TEST_F(ProjectStoreTests, WritesEveryFieldWithPlainSlashesAndReadsThemBack) {
    ProjectStore store = open();
    const auto app = store.add("/work/app", Project::Icon::flask, Project::Colour::pink);
    ASSERT_TRUE(app);
    // add takes the name from the folder, so a name with a slash in it has to come through update.
    ASSERT_TRUE(store.update(app->id, "My/App", Project::Icon::flask, Project::Colour::pink));
    ASSERT_TRUE(store.writeIfNeeded());
    const std::string bytes = folder.contents(fileName);
    EXPECT_NE(bytes.find(R"("directory": "/work/app")"), std::string::npos);
    EXPECT_NE(bytes.find(R"("name": "My/App")"), std::string::npos);
    // JSON allows a slash to be written with a backslash before it, and parsing would hide that,
    // so the raw bytes are searched.
    EXPECT_EQ(bytes.find("\\/"), std::string::npos);
    EXPECT_EQ(folder.json(fileName), nlohmann::json::parse(R"([{"colour": "pink", "directory": "/work/app",
        "icon": "flask", "id": ")" + app->id.uuidString() + R"(", "name": "My/App"}])"));
    EXPECT_EQ(open().projects(), store.projects());
}

TEST_F(ProjectStoreTests, AddsNestedFoldersButNoFolderTwice) {
    ProjectStore store = open();
    ASSERT_TRUE(store.add("/a/b", Project::defaultIcon, Project::defaultColour));
    // Clears the mark left by the first add, so the check after the refused add shows what that
    // one does.
    ASSERT_TRUE(store.writeIfNeeded());
    EXPECT_EQ(store.add("/a/b/", Project::Icon::star, Project::Colour::red), std::nullopt);
    EXPECT_FALSE(store.needsWriting());
    const auto nested = store.add("/a/b/c", Project::Icon::star, Project::Colour::red);
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->name, "c");
    EXPECT_TRUE(store.needsWriting());
    // A parent of held folders can be added as well as a child; only the same folder is refused.
    EXPECT_TRUE(store.add("/a", Project::defaultIcon, Project::defaultColour));
}

TEST_F(ProjectStoreTests, ProposesNamesFromTheFoldersAlone) {
    struct Case { std::string folder; std::vector<std::string> besides; std::string name; };
    // The last path component is the name, unless another folder ends in it too; then the parent
    // goes in front, so app beside /home/me/old/app becomes src/app. The root has no component to
    // take and is named /.
    const Case cases[] = {
        {"/home/me/src/app", {"/home/me/old/app"}, "src/app"},
        {"/home/me/tool", {"/home/me/other"}, "tool"},
        {"/home/me/tool/", {}, "tool"},
        {"/", {"/a"}, "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(ProjectStore::proposedName(c.folder, c.besides), c.name);
    }
    ProjectStore store = open();
    const auto renamed = store.add("/x/app", Project::defaultIcon, Project::defaultColour);
    // /x/app is now called tool, yet /y/tool still gets the plain name, because clashes are sought
    // among folders and not among given names. /y/other/tool then meets the folder /y/tool and
    // becomes other/tool.
    ASSERT_TRUE(store.update(renamed->id, "tool", Project::defaultIcon, Project::defaultColour));
    EXPECT_EQ(store.add("/y/tool", Project::defaultIcon, Project::defaultColour)->name, "tool");
    EXPECT_EQ(store.add("/y/other/tool", Project::defaultIcon, Project::defaultColour)->name, "other/tool");
}

TEST_F(ProjectStoreTests, UpdatesTrimTheNameAndAlwaysMarkTheStore) {
    ProjectStore store = open();
    const Project made = *store.add("/work/app", Project::defaultIcon, Project::defaultColour);
    ASSERT_TRUE(store.writeIfNeeded());
    // A name of white space alone keeps the old name, while the icon and colour in the same call
    // still take effect.
    const auto kept = store.update(made.id, " \t\n ", Project::Icon::book, Project::Colour::green);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->name, "app");
    EXPECT_EQ(kept->icon, Project::Icon::book);
    EXPECT_EQ(kept->colour, Project::Colour::green);
    EXPECT_TRUE(store.needsWriting());
    ASSERT_TRUE(store.writeIfNeeded());
    // Trimming reaches beyond ASCII: U+3000 is the ideographic space and U+2028 the line
    // separator.
    EXPECT_EQ(store.update(made.id, "\u3000Work\u2028", Project::Icon::book, Project::Colour::green)->name, "Work");
    EXPECT_TRUE(store.needsWriting());
    // An id the store does not hold gives nullopt from update and false from remove.
    EXPECT_EQ(store.update(Uuid::random(), "x", Project::Icon::book, Project::Colour::green), std::nullopt);
    EXPECT_FALSE(store.remove(Uuid::random()));
    EXPECT_TRUE(store.remove(made.id));
    EXPECT_TRUE(store.projects().empty());
}

TEST_F(ProjectStoreTests, TheDeepestCoveringProjectWinsWhateverTheOrder) {
    // Adding in both orders catches a search that simply takes the first or the last match, since
    // it would fail in one of the passes.
    for (const bool deepFirst : {false, true}) {
        SCOPED_TRACE(deepFirst);
        ProjectStore store(folder.file(deepFirst ? "deep.json" : "shallow.json").string());
        const std::vector<std::string> order = deepFirst ? std::vector<std::string>{"/a/b", "/a"}
                                                         : std::vector<std::string>{"/a", "/a/b"};
        for (const auto& f : order) ASSERT_TRUE(store.add(f, Project::defaultIcon, Project::defaultColour));
        // Both /a and /a/b cover this path, and the deeper one must win.
        EXPECT_EQ(store.projectFor("/a/b/c")->directory, "/a/b");
        EXPECT_EQ(store.projectFor("/a/x")->directory, "/a");
        EXPECT_EQ(store.projectFor("/a/./b/")->directory, "/a/b");
        // /ab begins with the text /a but is no folder inside it.
        EXPECT_EQ(store.projectFor("/ab"), std::nullopt);
        // A path that is already covered returns its project and leaves the count at 2. For a path
        // no project covers, projectCovering adds one at the end, with the standardized folder,
        // its last component as the name, and the folder icon in graphite.
        EXPECT_EQ(store.projectCovering("/a/b/c").directory, "/a/b");
        EXPECT_EQ(store.projects().size(), 2u);
        const Project made = store.projectCovering("/elsewhere/x/");
        EXPECT_EQ(made.directory, "/elsewhere/x");
        EXPECT_EQ(made.name, "x");
        EXPECT_EQ(made.icon, Project::Icon::folder);
        EXPECT_EQ(made.colour, Project::Colour::graphite);
        EXPECT_EQ(store.projects().back(), made);
    }
}

TEST_F(ProjectStoreTests, GroupsSessionsUnderTheirDeepestProjectInTheGivenOrder) {
    ProjectStore store = open();
    const Project outer = *store.add("/a", Project::defaultIcon, Project::defaultColour);
    const Project inner = *store.add("/a/b", Project::defaultIcon, Project::defaultColour);
    const Project empty = *store.add("/e", Project::defaultIcon, Project::defaultColour);
    // /a/./3/ is matched in standardized form but keeps its own spelling in the group; /nowhere
    // lies under no project and appears in no group.
    const std::vector<Session> sessions{sessionIn("/a/b/1"), sessionIn("/a/2"), sessionIn("/nowhere"),
                                        sessionIn("/a/b"), sessionIn("/a/./3/")};

    const auto all = store.grouped(sessions);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(directories(all[0]), (std::vector<std::string>{"/a/2", "/a/./3/"}));
    EXPECT_EQ(directories(all[1]), (std::vector<std::string>{"/a/b/1", "/a/b"}));
    EXPECT_TRUE(all[2].sessions.empty());
    // Each project has its group even when there are no sessions at all.
    EXPECT_EQ(store.grouped({}).size(), 3u);

    // The workspace decides both which groups appear and their order: empty comes before inner,
    // against the store's order. The random id matches no project and is skipped, and outer is not
    // listed, so its sessions are left out too.
    const Workspace workspace(Uuid::random(), "", {empty.id, Uuid::random(), inner.id});
    const auto shown = store.grouped(sessions, workspace);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], all[2]);
    EXPECT_EQ(shown[1], all[1]);
    EXPECT_EQ(all[0].project, outer);
}

TEST_F(ProjectStoreTests, AFolderThatIsNotUtf8IsNeverAddedAndNeverCostsTheOtherProjects) {
    ProjectStore store = open();
    // The byte 0xFF never occurs in UTF-8, so this folder could not go into the JSON file as text.
    EXPECT_EQ(store.add("/work/\xff", Project::defaultIcon, Project::defaultColour), std::nullopt);
    ASSERT_TRUE(store.add("/work/app", Project::defaultIcon, Project::defaultColour));
    // projectCovering has to return a project even for such a path, so it keeps one in memory:
    // projects() counts 2, while the file written below gets only 1.
    const Project bytes = store.projectCovering("/other/\xfe\xff");
    EXPECT_EQ(store.projects().size(), 2u);
    ASSERT_TRUE(store.writeIfNeeded());
    const auto written = folder.json(fileName);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0]["directory"], "/work/app");
    // The project left out of the file is still found by its bytes for as long as this store
    // lives.
    EXPECT_EQ(store.projectFor("/other/\xfe\xff/x"), bytes);
}

} // namespace
} // namespace lumvane
