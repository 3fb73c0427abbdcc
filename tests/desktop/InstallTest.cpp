// `cmake --install` of this build tree into a fresh prefix whose path holds a space and a dollar
// (as a home directory may), checked as a desktop uses it: the binary with its content, the menu
// entry, the icon at every hicolor size, the software centres' metadata and the manual page; the
// validators of the entry and the metadata accept them (a missing validator fails the test);
// the entry's command starts the installed game from another directory; the manual page names
// every flag and command --help does.

#include "ChildProcess.h"
#include "Harness.h"

#include "engine/platform/Files.h"
#include "engine/platform/Png.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using testing_support::Finished;
using testing_support::RunProcess;

const std::string kAppId = "io.github.jetwash.Jetwash";
const int kIconSizes[] = {16, 32, 48, 64, 128, 256, 512};

std::string ReadText(const fs::path& _file)
{
    const std::optional<std::string> text = engine::ReadFileText(_file);
    EXPECT_TRUE(text) << "cannot read " << _file;
    return text.value_or("");
}

// A program on the PATH; a missing one fails the test, naming the package that brings it.
std::optional<fs::path> Program(const std::string& _name, const std::string& _package)
{
    std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
    for (std::string dir; std::getline(path, dir, ':');)
    {
        const fs::path candidate = fs::path(dir) / _name;
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0)
        {
            return candidate;
        }
    }
    ADD_FAILURE() << _name << " is not installed (Debian package " << _package
                  << ", in scripts/packages.txt): run scripts/install-deps";
    return std::nullopt;
}

// The value of a key of the entry's [Desktop Entry] group, its string escapes undone.
std::string EntryValue(const std::string& _entry, const std::string& _key)
{
    std::istringstream lines(_entry);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.rfind(_key + "=", 0) != 0)
        {
            continue;
        }
        std::string value;
        for (size_t i = _key.size() + 1; i < line.size(); ++i)
        {
            if (line[i] == '\\' && i + 1 < line.size())
            {
                const char next = line[++i];
                value += next == 's' ? ' ' : next == 't' ? '\t' : next == 'n' ? '\n' : next;
                continue;
            }
            value += line[i];
        }
        return value;
    }
    ADD_FAILURE() << "the entry has no " << _key;
    return "";
}

// An Exec value split into its arguments as a desktop does: quotes group, a backslash inside
// them takes the next character literally, %% is a per cent sign.
std::vector<std::string> ExecArguments(const std::string& _exec)
{
    std::vector<std::string> args;
    std::string arg;
    bool quoted = false;
    bool any = false;
    for (size_t i = 0; i < _exec.size(); ++i)
    {
        const char c = _exec[i];
        if (quoted && c == '\\' && i + 1 < _exec.size())
        {
            arg += _exec[++i];
        }
        else if (c == '"')
        {
            quoted = !quoted;
            any = true;
        }
        else if (c == '%' && i + 1 < _exec.size() && _exec[i + 1] == '%')
        {
            arg += '%';
            ++i;
        }
        else if (c == ' ' && !quoted)
        {
            if (any || !arg.empty())
            {
                args.push_back(arg);
            }
            arg.clear();
            any = false;
        }
        else
        {
            arg += c;
        }
    }
    EXPECT_FALSE(quoted) << "unbalanced quotes in " << _exec;
    if (any || !arg.empty())
    {
        args.push_back(arg);
    }
    return args;
}

// Works in another directory for as long as it lives.
class InDirectory
{
public:
    explicit InDirectory(const fs::path& _dir) : previous(fs::current_path()) { fs::current_path(_dir); }
    ~InDirectory() { fs::current_path(previous); }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

private:
    fs::path previous;
};

class Installed : public testing::Test
{
protected:
    void SetUp() override
    {
        const Finished install =
            RunProcess(JETWASH_CMAKE, {"--install", JETWASH_BUILD_DIR, "--prefix", prefix.string()});
        ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
    }

    fs::path Share(const fs::path& _part) const { return prefix / "share" / _part; }
    fs::path Entry() const { return Share("applications/" + kAppId + ".desktop"); }
    fs::path Metadata() const { return Share("metainfo/" + kAppId + ".metainfo.xml"); }
    fs::path ManualPage() const { return Share("man/man6/jetwash.6"); }

    testing_support::TempDir root;
    const fs::path prefix = root.path() / "my games $1";
};

struct Rgba
{
    int r, g, b, a;
};

Rgba PixelAt(const engine::Image& _image, int _x, int _y)
{
    const std::uint8_t* p =
        &_image.rgba[(static_cast<size_t>(_y) * static_cast<size_t>(_image.width) + static_cast<size_t>(_x)) *
                     4];
    return {p[0], p[1], p[2], p[3]};
}

TEST_F(Installed, LaysTheGameOutForTheDesktop)
{
    EXPECT_EQ(access((prefix / "bin/jetwash").c_str(), X_OK), 0);
    EXPECT_TRUE(fs::is_regular_file(Share("jetwash/guns.json")));
    EXPECT_TRUE(fs::is_regular_file(Entry()));
    EXPECT_TRUE(fs::is_regular_file(Metadata()));
    EXPECT_TRUE(fs::is_regular_file(ManualPage()));

    // The entry, the metadata and the icon name one another.
    EXPECT_EQ(EntryValue(ReadText(Entry()), "Icon"), kAppId);
    const std::string metadata = ReadText(Metadata());
    EXPECT_NE(metadata.find("<id>" + kAppId + "</id>"), std::string::npos);
    EXPECT_NE(metadata.find("<launchable type=\"desktop-id\">" + kAppId + ".desktop</launchable>"),
              std::string::npos);

    // Each icon is square at its size: a transparent corner round a drawn tile that shows the
    // blue water, the yellow gun and the white spray.
    for (const int size : kIconSizes)
    {
        SCOPED_TRACE(size);
        const std::string side = std::to_string(size);
        const std::optional<engine::Bytes> png =
            engine::ReadFileBytes(Share("icons/hicolor/" + side + "x" + side + "/apps/" + kAppId + ".png"));
        ASSERT_TRUE(png);
        const std::optional<engine::Image> icon = engine::DecodeImage(*png);
        ASSERT_TRUE(icon);
        ASSERT_EQ(icon->width, size);
        ASSERT_EQ(icon->height, size);
        EXPECT_EQ(PixelAt(*icon, 0, 0).a, 0);
        int blue = 0, yellow = 0, white = 0;
        for (int y = 0; y < size; ++y)
        {
            for (int x = 0; x < size; ++x)
            {
                const Rgba p = PixelAt(*icon, x, y);
                blue += p.a == 255 && p.b > p.r + 100;
                yellow += p.a == 255 && p.r > 200 && p.g > 150 && p.b < 80;
                white += p.a == 255 && p.r > 180 && p.g > 220 && p.b > 230;
            }
        }
        EXPECT_GT(blue, size * size / 4);
        EXPECT_GT(yellow, size * size / 100);
        EXPECT_GT(white, size * size / 100);
    }
}

TEST_F(Installed, ValidatorsAcceptTheMenuEntryAndTheMetadata)
{
    if (const auto validate = Program("desktop-file-validate", "desktop-file-utils"))
    {
        const Finished checked = RunProcess(validate->string(), {Entry().string()});
        EXPECT_EQ(checked.exitCode, 0) << checked.out << checked.err;
        EXPECT_EQ(checked.out + checked.err, ""); // not even a hint
    }
    if (const auto appstream = Program("appstreamcli", "appstream"))
    {
        // The file alone, and as installed: beside the menu entry it launches.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"validate", "--no-net", Metadata().string()},
              std::vector<std::string>{"validate-tree", "--no-net", prefix.string()}})
        {
            SCOPED_TRACE(args[0]);
            const Finished checked = RunProcess(appstream->string(), args);
            EXPECT_EQ(checked.exitCode, 0) << checked.out << checked.err;
            EXPECT_EQ(checked.out.find("W:"), std::string::npos) << checked.out;
        }
    }
}

TEST_F(Installed, TheMenuEntryStartsTheInstalledGameFromAnyDirectory)
{
    const std::vector<std::string> command = ExecArguments(EntryValue(ReadText(Entry()), "Exec"));
    ASSERT_EQ(command.size(), 1u);
    EXPECT_EQ(fs::path(command[0]), prefix / "bin/jetwash");

    // Elsewhere, with no content/ in sight and no variable pointing at one: the game finds its
    // content beside its binary.
    testing_support::TempDir elsewhere;
    testing_support::TempDir data;
    unsetenv("JETWASH_CONTENT_DIR");
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const InDirectory inElsewhere(elsewhere.path());
    const Finished run =
        RunProcess(command[0], {"--headless", "--frames", "5", "--data-dir", data.path().string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::exists(data.path() / "pl/pldata")) << run.err;
}

// The flags an --help lists in its Options section, and its subcommands' names.
struct HelpText
{
    std::vector<std::string> flags;
    std::vector<std::string> subcommands;
};

HelpText ReadHelp(const std::string& _help)
{
    HelpText help;
    std::istringstream lines(_help);
    std::string section;
    for (std::string line; std::getline(lines, line);)
    {
        if (!line.empty() && line[0] != ' ')
        {
            section = line;
            continue;
        }
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (section == "Subcommands:" && !first.empty())
        {
            help.subcommands.push_back(first);
        }
        else if (section == "Options:" && first.rfind("-", 0) == 0)
        {
            std::istringstream names(first);
            for (std::string name; std::getline(names, name, ',');)
            {
                help.flags.push_back(name);
            }
        }
    }
    return help;
}

std::string RoffDashes(const std::string& _flag)
{
    std::string roff;
    for (const char c : _flag)
    {
        if (c == '-')
        {
            roff += '\\';
        }
        roff += c;
    }
    return roff;
}

// The labels of the page's tagged paragraphs (the line after each .TP): the flags and commands
// it explains, as against those its prose mentions.
std::string Labels(const std::string& _page)
{
    std::string labels;
    std::istringstream lines(_page);
    for (std::string line; std::getline(lines, line);)
    {
        if (line == ".TP" && std::getline(lines, line))
        {
            labels += line + "\n";
        }
    }
    return labels;
}

TEST_F(Installed, TheManualPageNamesEveryFlagAndCommandOfHelp)
{
    const std::string page = Labels(ReadText(ManualPage()));
    const std::string binary = (prefix / "bin/jetwash").string();
    // Every command's help, from the top down.
    std::vector<std::vector<std::string>> commands = {{}};
    int flagsSeen = 0;
    for (size_t i = 0; i < commands.size(); ++i)
    {
        std::vector<std::string> args = commands[i];
        std::string path = "jetwash";
        for (const std::string& word : args)
        {
            path += " " + word;
        }
        SCOPED_TRACE(path);
        args.push_back("--help");
        const Finished shown = RunProcess(binary, args);
        ASSERT_EQ(shown.exitCode, 0) << shown.err;
        const HelpText help = ReadHelp(shown.out);
        for (const std::string& flag : help.flags)
        {
            ++flagsSeen;
            EXPECT_NE(page.find("\\fB" + RoffDashes(flag) + "\\fR"), std::string::npos) << flag;
        }
        for (const std::string& sub : help.subcommands)
        {
            commands.push_back(commands[i]);
            commands.back().push_back(sub);
        }
        if (help.subcommands.empty())
        {
            EXPECT_NE(page.find("\\fB" + path + "\\fR"), std::string::npos); // a command that runs something
        }
    }
    EXPECT_GT(flagsSeen, 10); // the help was read at all
    EXPECT_GT(commands.size(), 4u);

    // And the page reads without a formatter's warning.
    if (const auto groff = Program("groff", "groff-base"))
    {
        const Finished formatted = RunProcess(groff->string(), {"-man", "-ww", "-z", ManualPage().string()});
        EXPECT_EQ(formatted.exitCode, 0);
        EXPECT_EQ(formatted.err, "");
    }
}

// The text between each _open and the next _close.
std::vector<std::string> Between(const std::string& _text, const std::string& _open,
                                 const std::string& _close)
{
    std::vector<std::string> found;
    for (size_t at = _text.find(_open); at != std::string::npos; at = _text.find(_open, at + 1))
    {
        const size_t begin = at + _open.size();
        const size_t end = _text.find(_close, begin);
        if (end == std::string::npos)
        {
            break;
        }
        found.push_back(_text.substr(begin, end - begin));
    }
    return found;
}

TEST_F(Installed, TheMetadataShowsTheRepositoryPicturesAndThisVersion)
{
    const std::string metadata = ReadText(Metadata());
    const std::vector<std::string> images = Between(metadata, "<image>", "</image>");
    EXPECT_FALSE(images.empty());
    for (const std::string& url : images)
    {
        const size_t docs = url.find("/docs/");
        ASSERT_EQ(url.rfind("https://", 0), 0u) << url;
        ASSERT_NE(docs, std::string::npos) << url;
        EXPECT_TRUE(fs::is_regular_file(fs::path(JETWASH_SOURCE_DIR) / url.substr(docs + 1))) << url;
    }
    // The newest release comes first and is the version being built.
    const std::vector<std::string> releases = Between(metadata, "<release version=\"", "\"");
    ASSERT_FALSE(releases.empty());
    EXPECT_EQ(releases[0], JETWASH_VERSION);
}

} // namespace
