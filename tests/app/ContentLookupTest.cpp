// Finding the designer content from where the binary is, so that a moved or installed tree
// still starts, and saying every place tried when there is none.

#include "game/content/GameContent.h"

#include "ChildProcess.h"
#include "Harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace jetwash;

namespace fs = std::filesystem;

namespace
{

// Puts the entries of the source content straight into _directory. The directories are made first
// because fs::copy does not create missing parents.
void PlaceContent(const fs::path& _directory)
{
    fs::create_directories(_directory);
    fs::copy(JETWASH_SOURCE_CONTENT, _directory, fs::copy_options::recursive);
}

// The built binary at _at, linked where it can be (it is large), else copied.
void PlaceBinary(const fs::path& _at)
{
    fs::create_directories(_at.parent_path());
    // With an error code the failed link does not throw, as happens when the temporary directory
    // is on another file system, and the copy takes over.
    std::error_code linkFailed;
    fs::create_hard_link(JETWASH_BINARY, _at, linkFailed);
    if (linkFailed)
    {
        fs::copy_file(JETWASH_BINARY, _at);
    }
}

TEST(ContentLookup, TheCommandLineBeatsTheEnvironmentWhichBeatsWhatIsBesideTheBinary)
{
    testing_support::TempDir tree;
    // Only the directory of this path is created, not the binary itself: the lookup is handed the
    // path as a plain argument.
    const fs::path exe = tree.path() / "build" / "release" / "app" / "jetwash";
    fs::create_directories(exe.parent_path());
    PlaceContent(tree.path() / "content");

    // The content is found three levels above the binary's directory: app, release, build, then
    // the root of the tree. A null environment value means the variable is not set.
    const ContentDirectoryChoice beside = FindContentDirectory({}, nullptr, exe);
    EXPECT_EQ(beside.directory, tree.path() / "content");
    EXPECT_EQ(FindContentDirectory({}, "", exe).directory, tree.path() / "content"); // empty is unset
    // Neither /from/env nor /from/flag has content placed in it, yet each is returned as given,
    // ahead of the content that does exist in the tree.
    EXPECT_EQ(FindContentDirectory({}, "/from/env", exe).directory, "/from/env");
    EXPECT_EQ(FindContentDirectory("/from/flag", "/from/env", exe).directory, "/from/flag");

    // Installed content beside bin/ comes before a tree further up.
    const fs::path installed = tree.path() / "build" / "release" / "share" / "jetwash";
    // The content at the root of the tree is still there, so this result shows the order of the
    // search and not just that a place is found.
    PlaceContent(installed);
    EXPECT_EQ(FindContentDirectory({}, nullptr, exe).directory, installed);
}

TEST(ContentLookup, WithoutContentEveryPlaceTriedIsNamed)
{
    const ContentDirectoryChoice none = FindContentDirectory({}, nullptr, "/nowhere/bin/jetwash");
    EXPECT_TRUE(none.directory.empty());
    // The order is part of the check: share/jetwash next to bin, then content in the binary's
    // directory and in each parent up to the root. The test counts on the machine having no
    // content in these places.
    EXPECT_EQ(none.looked, (std::vector<fs::path>{"/nowhere/share/jetwash", "/nowhere/bin/content",
                                                  "/nowhere/content", "/content"}));
    EXPECT_EQ(none.error, "no game content (guns.json and the rest) found; looked in:\n"
                          "  /nowhere/share/jetwash\n  /nowhere/bin/content\n  /nowhere/content\n  /content\n"
                          "Pass --content-dir DIR or set JETWASH_CONTENT_DIR.");
}

TEST(ContentLookup, AMovedOrInstalledGameStartsAndAnEmptyTreeSaysWhereItLooked)
{
    // A value inherited by the child process would win over the tree, and the layouts would no
    // longer decide the outcome.
    unsetenv("JETWASH_CONTENT_DIR");
    struct Layout
    {
        // Both paths are relative to the root of a fresh temporary tree, and the name only labels
        // failures.
        const char* name;
        const char* binary;
        const char* content; // null: none
    };
    const std::vector<Layout> layouts = {
        {"installed", "bin/jetwash", "share/jetwash"},
        {"moved build tree", "build/release/app/jetwash", "content"},
        {"empty", "bin/jetwash", nullptr},
    };
    for (const Layout& layout : layouts)
    {
        SCOPED_TRACE(layout.name);
        testing_support::TempDir tree;
        testing_support::TempDir data;
        const fs::path binary = tree.path() / layout.binary;
        PlaceBinary(binary);
        if (layout.content)
        {
            PlaceContent(tree.path() / layout.content);
        }
        const testing_support::Finished run = testing_support::RunProcess(
            binary.string(), {"--headless", "--frames", "3", "--data-dir", data.path().string()});
        if (layout.content)
        {
            EXPECT_EQ(run.exitCode, 0) << run.err;
            continue;
        }
        EXPECT_EQ(run.exitCode, 1);
        const std::string root = tree.path().string();
        // Searching backwards from position 0 makes this a test of the beginning only. The places
        // listed next depend on where the temporary tree lies: for a root of /tmp/x they would be
        // /tmp/content and /content.
        EXPECT_EQ(run.err.rfind("jetwash: no game content (guns.json and the rest) found; looked in:\n  " +
                                    root + "/share/jetwash\n  " + root + "/bin/content\n  " + root +
                                    "/content\n",
                                0),
                  0u)
            << run.err;
        // Checked separately because the lines between the fixed beginning and this advice vary
        // with the depth of the temporary directory.
        EXPECT_NE(run.err.find("Pass --content-dir DIR or set JETWASH_CONTENT_DIR."), std::string::npos);
    }
}

} // namespace
