// The command line as a user meets it: what each flag allows, said when a value is refused,
// and a help that lists every flag.

#include "CommandLine.h"

#include "ChildProcess.h"
#include "Harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace jetwash;

namespace
{

// Drives the parser in two ways: most tests hand argument lists to ParseCommandLine through Parse,
// which catches both output streams as text, while the help and display tests run the built binary
// as a child process. Refusals are compared as whole messages with the usage exit code, accepted
// values through the options they fill. The display test changes this process's environment around
// the child, and Unset puts it back when the test's scope ends.
struct Parsed
{
    Command command;
    std::string out;
    std::string err;
};

Parsed Parse(std::vector<std::string> _args)
{
    // By convention argv[0] is the program's name, so it is put in here and callers pass only the
    // real arguments.
    _args.insert(_args.begin(), "jetwash");
    std::vector<const char*> argv;
    // The pointers lead into the strings of _args, so they are gathered after the insert, which
    // moves those strings, and _args must stay untouched until the parser returns.
    for (const std::string& arg : _args)
    {
        argv.push_back(arg.c_str());
    }
    std::ostringstream out;
    std::ostringstream err;
    Parsed parsed;
    parsed.command = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
    parsed.out = out.str();
    parsed.err = err.str();
    return parsed;
}

TEST(CommandLine, ARefusedValueSaysWhatIsAllowedAndEndsWithAUsageError)
{
    struct Case
    {
        std::vector<std::string> args;
        std::string message;
    };
    // The rows sit just outside each limit: 1000000001 is one too many, and the twenty-digit
    // number does not fit in 64 bits, so it must be refused as out of range and not wrap round. A
    // window of the right shape fails on its sides (-640x480), one of the wrong shape on its form
    // (1280x720x2).
    const std::vector<Case> cases = {
        {{"--frames", "-1"}, "--frames: expected a whole number from 0 to 1000000000, got -1"},
        {{"--frames", "1000000001"},
         "--frames: expected a whole number from 0 to 1000000000, got 1000000001"},
        {{"--frames", "99999999999999999999"},
         "--frames: expected a whole number from 0 to 1000000000, got 99999999999999999999"},
        {{"--frames", "2.5"}, "--frames: expected a whole number from 0 to 1000000000, got 2.5"},
        {{"--frames", "+3"}, "--frames: expected a whole number from 0 to 1000000000, got +3"},
        {{"--window", "0x0"}, "--window: each side must be 64 to 16384 points, got 0x0"},
        {{"--window", "1280x16385"}, "--window: each side must be 64 to 16384 points, got 1280x16385"},
        {{"--window", "-640x480"}, "--window: each side must be 64 to 16384 points, got -640x480"},
        {{"--window", "1280"}, "--window: expected WxH such as 1280x720, got 1280"},
        {{"--window", "1280x720x2"}, "--window: expected WxH such as 1280x720, got 1280x720x2"},
        {{"--window", "wide"}, "--window: expected WxH such as 1280x720, got wide"},
        {{"--data-dir", ""}, "--data-dir: expected a directory, got an empty name"},
    };
    for (const Case& c : cases)
    {
        // Reads two arguments, so each row needs a flag and a value, even an empty one.
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const Parsed parsed = Parse(c.args);
        EXPECT_EQ(parsed.command.kind, CommandKind::Exit);
        EXPECT_EQ(parsed.command.exitCode, kExitUsage);
        EXPECT_EQ(parsed.err, c.message + "\nRun with --help for more information.\n");
        EXPECT_EQ(parsed.out, "");
    }
}

TEST(CommandLine, ValuesAtTheLimitsAreTaken)
{
    // One window covers both ends of the range, 64 as the width and 16384 as the height.
    const Parsed parsed = Parse({"--frames", "1000000000", "--window", "64x16384", "--content-dir", "here"});
    ASSERT_EQ(parsed.command.kind, CommandKind::RunGame) << parsed.err;
    EXPECT_EQ(parsed.command.options.frames, 1000000000);
    EXPECT_EQ(parsed.command.options.windowWidth, 64);
    EXPECT_EQ(parsed.command.options.windowHeight, 16384);
    EXPECT_EQ(parsed.command.options.contentDir, "here");

    const Parsed show = Parse({"save", "show", "pldata"});
    EXPECT_EQ(show.command.kind, CommandKind::ShowSave);
    EXPECT_EQ(show.command.saveFile, "pldata");
}

TEST(CommandLine, HelpListsEveryFlagTheParserKnows)
{
    const std::vector<std::string> flags = CommandLineFlags();
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(flags.empty());
    const testing_support::Finished help = testing_support::RunProcess(JETWASH_BINARY, {"--help"});
    ASSERT_EQ(help.exitCode, 0) << help.err;
    for (const std::string& flag : flags)
    {
        EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
    }
    EXPECT_NE(help.out.find("0 to 1000000000"), std::string::npos); // the limits are stated
    EXPECT_NE(help.out.find("64 to 16384"), std::string::npos);
}

// Unsets an environment variable for the test's life and puts it back after.
class Unset
{
public:
    // Keeps the pointer and not a copy of the name, so the name must outlive the object, as a
    // string literal does.
    explicit Unset(const char* _name) : name(_name)
    {
        // The value is copied before unsetenv, which may leave getenv's pointer dangling. An
        // absent variable leaves saved empty and stays absent afterwards, whereas one set to an
        // empty string comes back as that.
        if (const char* value = std::getenv(_name))
        {
            saved = value;
        }
        unsetenv(_name);
    }
    ~Unset()
    {
        if (saved)
        {
            setenv(name, saved->c_str(), 1);
        }
    }
    Unset(const Unset&) = delete;
    Unset& operator=(const Unset&) = delete;

private:
    const char* name;
    std::optional<std::string> saved;
};

TEST(CommandLine, WithoutADisplayTheGameSaysSoAndPointsToHeadless)
{
    const Unset display("DISPLAY");
    const Unset wayland("WAYLAND_DISPLAY");
    // SDL can be told by this variable to use a driver that needs no display, which would let the
    // window open.
    const Unset driver("SDL_VIDEODRIVER");
    testing_support::TempDir data;
    const testing_support::Finished run =
        testing_support::RunProcess(JETWASH_BINARY, {"--frames", "1", "--data-dir", data.path().string()});
    EXPECT_EQ(run.exitCode, 1);
    // Skips whatever was printed before the game's own message, then compares through to the end,
    // so nothing may follow it.
    EXPECT_EQ(run.err.substr(run.err.find("jetwash: ")),
              "jetwash: cannot open a window: no display found through DISPLAY or WAYLAND_DISPLAY (use "
              "--headless to run without a window)\n");
}

} // namespace
