/*
 * Turns argv into one Command by way of CLI11, and describes the same grammar as data. A Parser
 * ties its flags and arguments to fields of a Command that the caller owns, so parsing fills that
 * Command in place. ParseCommandLine then works out the window size and picks the kind from the
 * leaf subcommand that was seen, or returns an Exit command when parsing stops early.
 * CommandLineFlags and DescribeCommandLine build the same Parser without parsing anything and read
 * its options back, so their lists follow what the parser accepts.
 */
#include "CommandLine.h"

#include "LevelChoice.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <ostream>

namespace jetwash
{

namespace
{

// CLI11 runs a check on the raw text and takes an empty string as acceptance, anything else as the
// error to show. The number parsed here is dropped: CLI11 converts the text itself once the check
// has passed.
std::string FrameCountCheck(const std::string& _text)
{
    long long value = 0;
    return ParseWholeNumber(_text, kMaxFrames, value);
}

// Tests the spelling only, as no catalogue is at hand here. Whether the level exists is for
// CheckLevelChoice, which takes the catalogue.
std::string LevelSyntaxCheck(const std::string& _text)
{
    LevelChoice choice;
    return ParseLevelChoice(_text, choice);
}

// Both sides are thrown away; ParseCommandLine parses the kept text a second time to store them.
std::string WindowSizeCheck(const std::string& _text)
{
    int w = 0;
    int h = 0;
    return ParseWindowSize(_text, w, h);
}

// An empty directory would silently mean the default one.
std::string DirectoryCheck(const std::string& _text)
{
    // Only emptiness is refused: a directory that does not exist passes.
    return _text.empty() ? "expected a directory, got an empty name" : std::string();
}

// The parser writes into the command and the side fields it needs until they are resolved.
struct Parser
{
    // CLI11 keeps references to the bound fields, windowSize among them, so neither this object
    // nor the Command may move or die while app can still parse.
    CLI::App app{"Jetwash: a first-person pressure-washing game"};
    std::string windowSize;
    CLI::App* show = nullptr;
    CLI::App* put = nullptr;
    CLI::App* check = nullptr;
    CLI::App* trail = nullptr;

    explicit Parser(Command& _command)
    {
        Options& options = _command.options;
        const std::string maxFrames = std::to_string(kMaxFrames);
        const std::string sides = std::to_string(kMinWindowSide) + " to " + std::to_string(kMaxWindowSide);
        app.add_option("--data-dir", options.dataDir,
                       "Directory for saves and settings (default: $XDG_DATA_HOME/jetwash or "
                       "~/.local/share/jetwash)")
            ->type_name("DIR")
            ->check(DirectoryCheck);
        app.add_option("--content-dir", options.contentDir,
                       "Directory of the designer content (default: $JETWASH_CONTENT_DIR, else found beside "
                       "the executable)")
            ->type_name("DIR");
        app.add_option("--services", options.servicesFile,
                       "Settings of the stand-in ad, consent and analytics services (default: services.json "
                       "in the data directory, else the content's)")
            ->type_name("FILE");
        app.add_flag("--verbose", options.verbose,
                     "Keep the debug log on (the game switches it off at start-up)");
        app.add_flag(
            "--headless", options.headless,
            "No window, GPU or sound: run the frame loop at a fixed 60 frames per game second, as fast "
            "as possible");
        app.add_option("--frames", options.frames, "Stop after this many frames (0 to " + maxFrames + ")")
            ->type_name("N")
            ->check(FrameCountCheck);
        app.add_option("--window", windowSize,
                       "Window size in points, WxH with each side " + sides + " (default 1280x720)")
            ->type_name("WxH")
            ->check(WindowSizeCheck);
        app.add_flag("--fullscreen", options.fullscreen, "Start in full screen (F11 toggles)");
        app.add_option("--screenshot", options.screenshot, "Write the last frame to this PNG file on exit")
            ->type_name("FILE");
        app.add_option("--level", options.level,
                       "Play a level straight away: MODE:N, a mode's name (story, challenge, vehicle, house, "
                       "airflying) or number, and a level index")
            ->type_name("MODE:N")
            ->check(LevelSyntaxCheck);
        app.add_flag("--dev", options.dev,
                     "Show the developer buttons on the HUD and reload a level when its file is saved");
        app.add_option("--script", options.script, "Replay the timed input of this file")->type_name("FILE");
        app.add_flag("--autoplay", options.autoplay, "Let the game play itself");
        app.add_option("--record", options.record,
                       "With --autoplay: write the input it plays to FILE as a script for --script")
            ->type_name("FILE");
        CLI::App* save = app.add_subcommand("save", "Inspect or write a save file as JSON");
        // Exactly one nested command is required: a bare "jetwash save" is a parse error and does
        // not fall through to running the game.
        save->require_subcommand(1);
        show = save->add_subcommand("show", "Print the record in FILE as JSON");
        // The empty type name stops the help from printing CLI11's own TEXT after FILE. Both show
        // and put fill saveFile; the command's kind tells them apart.
        show->add_option("FILE", _command.saveFile, "Save file")->required()->type_name("");
        put = save->add_subcommand("put", "Write the JSON record read from stdin to FILE, atomically");
        put->add_option("FILE", _command.saveFile, "Save file")->required()->type_name("");
        CLI::App* level = app.add_subcommand("level", "Check level files and the coins along the story");
        level->require_subcommand(1);
        check = level->add_subcommand(
            "check", "Report every problem of the level files (default: every level of the content)");
        // Binding a vector is what lets FILE repeat.
        check->add_option("FILE", _command.levelFiles, "Level file")->type_name("");
        trail = level->add_subcommand(
            "trail", "Print the coins and guns of a player who plays the story in order without adverts");
        trail
            ->add_option(
                "--player", _command.trailPlayer,
                "Print instead the save record of that player on reaching MODE:N (story or challenge), "
                "for jetwash save put")
            ->type_name("MODE:N")
            ->check(LevelSyntaxCheck);
    }
};

} // namespace

Command ParseCommandLine(int _argc, const char* const* _argv, std::ostream& _out, std::ostream& _err)
{
    Command command;
    // Declared after command so that it is destroyed first, as it holds references into it.
    Parser parser(command);
    try
    {
        parser.app.parse(_argc, _argv);
    }
    catch (const CLI::ParseError& _error)
    {
        // A request for --help also arrives here as a ParseError, with status 0. CLI11 gives its
        // kinds of mistake various nonzero codes; they are all folded into kExitUsage, so a
        // refused --frames value ends with 2.
        const int status = parser.app.exit(_error, _out, _err);
        // A fresh Command, because the failed parse may already have filled some fields of the
        // other.
        Command exit;
        exit.kind = CommandKind::Exit;
        exit.exitCode = status == 0 ? 0 : kExitUsage;
        return exit;
    }
    // Empty means --window was not given, and the size already in Options stays. The message
    // ParseWindowSize returns can be ignored, since WindowSizeCheck has accepted this very text.
    if (!parser.windowSize.empty())
    {
        ParseWindowSize(parser.windowSize, command.options.windowWidth, command.options.windowHeight);
    }
    // Only the leaves are asked, since their groups save and level do not parse without one.
    // RunGame is what remains when no subcommand was given.
    command.kind = parser.show->parsed()    ? CommandKind::ShowSave
                   : parser.put->parsed()   ? CommandKind::PutSave
                   : parser.check->parsed() ? CommandKind::CheckLevels
                   : parser.trail->parsed() ? CommandKind::CoinTrail
                                            : CommandKind::RunGame;
    return command;
}

std::vector<std::string> CommandLineFlags()
{
    Command command;
    Parser parser(command);
    std::vector<std::string> flags;
    for (const CLI::Option* option : parser.app.get_options())
    {
        // CLI11 stores long names without dashes, so frames becomes --frames. The option --player
        // belongs to level trail, not to the top-level app, and does not appear.
        for (const std::string& name : option->get_lnames())
        {
            flags.push_back("--" + name);
        }
    }
    return flags;
}

namespace
{

FlagHelp DescribeFlag(const CLI::Option& _option)
{
    FlagHelp flag;
    for (const std::string& name : _option.get_snames())
    {
        flag.names.push_back("-" + name);
    }
    for (const std::string& name : _option.get_lnames())
    {
        flag.names.push_back("--" + name);
    }
    flag.value = _option.get_type_name();
    flag.description = _option.get_description();
    return flag;
}

// "FILE" when required, "[FILE...]" when optional and repeatable.
std::string DescribeArguments(const CLI::App& _command)
{
    std::string text;
    // Options such as --player are skipped. The path save show yields FILE, level check yields
    // [FILE...], and level trail, which has no positional, yields an empty string.
    for (const CLI::Option* option : _command.get_options())
    {
        if (!option->get_positional())
        {
            continue;
        }
        std::string argument = option->get_name();
        if (option->get_items_expected_max() > 1)
        {
            argument += "...";
        }
        text += (text.empty() ? "" : " ") + (option->get_required() ? argument : "[" + argument + "]");
    }
    return text;
}

// Depth first, in the order --help lists them: a command with subcommands of its own only
// groups them.
void DescribeSubcommands(CLI::App& _command, const std::string& _path, std::vector<SubcommandHelp>& _into)
{
    // The overload with a filter returns every declared subcommand; the one without returns those
    // seen in a parse, and none has run here.
    for (CLI::App* sub : _command.get_subcommands([](CLI::App*) { return true; }))
    {
        const std::string path = _path.empty() ? sub->get_name() : _path + " " + sub->get_name();
        if (!sub->get_subcommands([](CLI::App*) { return true; }).empty())
        {
            DescribeSubcommands(*sub, path, _into);
            continue;
        }
        SubcommandHelp help{path, DescribeArguments(*sub), sub->get_description(), {}};
        for (const CLI::Option* option : sub->get_options())
        {
            // Positionals are already in arguments, and each subcommand inherits a --help flag of
            // its own that would repeat in every entry.
            if (!option->get_positional() && option != sub->get_help_ptr())
            {
                help.flags.push_back(DescribeFlag(*option));
            }
        }
        _into.push_back(std::move(help));
    }
}

} // namespace

CommandLineHelp DescribeCommandLine()
{
    Command command;
    Parser parser(command);
    CommandLineHelp help;
    help.description = parser.app.get_description();
    for (const CLI::Option* option : parser.app.get_options())
    {
        help.flags.push_back(DescribeFlag(*option));
    }
    DescribeSubcommands(parser.app, "", help.subcommands);
    return help;
}

} // namespace jetwash
