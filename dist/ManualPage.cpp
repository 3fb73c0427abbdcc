/*
 * Turns the command line's help table into a roff manual page, written to a stream one section
 * after another. Text from the table and the version pass through RoffText, while the fixed
 * passages are already written as roff and go out as they are. Roff reads a macro only at the
 * start of a line, so each writer ends its output with a newline and the next can begin with a
 * macro.
 */
#include "ManualPage.h"

#include "ExitStatus.h"

#include <cctype>
#include <ostream>

namespace jetwash
{

// Works in one pass, remembering whether it is inside a flag. "(--data-dir) half-washed" becomes
// "(\-\-data\-dir) half-washed": the dash after the parenthesis starts a flag, the closing
// parenthesis ends it, and the later dash follows a letter outside a flag, so it stays.
std::string RoffText(const std::string& _text)
{
    std::string out;
    bool inFlag = false; // within a word that began with a dash: "--data-dir"
    for (size_t i = 0; i < _text.size(); ++i)
    {
        const char c = _text[i];
        const bool startsWord = i == 0 || _text[i - 1] == ' ' || _text[i - 1] == '(' || _text[i - 1] == '[';
        // A flag goes on through letters, digits and dashes, and any other character ends it. The
        // cast is needed because isalnum is undefined for negative values, which a plain char can
        // hold for non-ASCII bytes.
        inFlag =
            (inFlag && (std::isalnum(static_cast<unsigned char>(c)) || c == '-')) || (startsWord && c == '-');
        if (c == '-' && inFlag)
        {
            out += "\\-";
        }
        else if (c == '\\')
        {
            // Roff prints \e as a backslash; a bare one would begin an escape and swallow what
            // follows.
            out += "\\e";
        }
        else
        {
            out += c;
        }
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\''))
    {
        // \& prints nothing and has no width, but it takes the first place on the line, where a
        // dot or apostrophe would count as a control character.
        out.insert(0, "\\&");
    }
    return out;
}

namespace
{

// "\fB\-\-frames\fR \fIN\fR"; names joined by commas.
std::string FlagLabel(const FlagHelp& _flag)
{
    std::string label;
    for (const std::string& name : _flag.names)
    {
        // Bold is closed after each name, so the commas stay in the normal font: -h and --help
        // give "\fB\-h\fR, \fB\-\-help\fR".
        label += (label.empty() ? "" : ", ") + std::string("\\fB") + RoffText(name) + "\\fR";
    }
    if (!_flag.value.empty())
    {
        label += " \\fI" + RoffText(_flag.value) + "\\fR";
    }
    return label;
}

void WriteFlags(const std::vector<FlagHelp>& _flags, std::ostream& _out)
{
    for (const FlagHelp& flag : _flags)
    {
        // .TP takes the next line as the tag and what follows as the indented body, so the label
        // must stay on a single line.
        _out << ".TP\n" << FlagLabel(flag) << "\n" << RoffText(flag.description) << "\n";
    }
}

void WriteSynopsis(const CommandLineHelp& _help, std::ostream& _out)
{
    _out << ".SH SYNOPSIS\n.B jetwash\n";
    for (const FlagHelp& flag : _help.flags)
    {
        // Help is left out here but still listed under the options. It is recognised by its last
        // name, so --help must come last among its names, and a flag must have at least one name
        // because back() needs one.
        if (flag.names.back() != "--help")
        {
            _out << "[" << FlagLabel(flag) << "]\n";
        }
    }
    for (const SubcommandHelp& command : _help.subcommands)
    {
        // Roff joins source lines into paragraphs; the break makes each subcommand start on a line
        // of its own.
        _out << ".br\n.B jetwash " << RoffText(command.path) << "\n";
        for (const FlagHelp& flag : command.flags)
        {
            _out << "[" << FlagLabel(flag) << "]\n";
        }
        if (!command.arguments.empty())
        {
            _out << ".I " << RoffText(command.arguments) << "\n";
        }
    }
}

void WriteCommands(const CommandLineHelp& _help, std::ostream& _out)
{
    _out << ".SH COMMANDS\n"
            "A command that needs the content finds it as the game does: \\fB\\-\\-content\\-dir\\fR "
            "given before the command, else \\fBJETWASH_CONTENT_DIR\\fR, else beside the binary.\n";
    for (const SubcommandHelp& command : _help.subcommands)
    {
        // Font escapes are used in place of .B because the tag must be one source line and the
        // arguments after it are in italics.
        _out << ".TP\n\\fBjetwash " << RoffText(command.path) << "\\fR";
        if (!command.arguments.empty())
        {
            _out << " \\fI" << RoffText(command.arguments) << "\\fR";
        }
        _out << "\n" << RoffText(command.description) << "\n";
        if (!command.flags.empty())
        {
            // Indents the command's flags below its description; without it they would line up
            // with the commands themselves. Each .RS needs its .RE, or the rest of the page stays
            // indented.
            _out << ".RS\n";
            WriteFlags(command.flags, _out);
            _out << ".RE\n";
        }
    }
}

// What --help does not say: where things live, what steers the game from outside, how it ends.
void WriteFilesAndStatuses(std::ostream& _out)
{
    // This text does not pass through RoffText, so additions must be escaped by hand: a flag's
    // dash is written \\- in the source, which reaches roff as \-.
    _out << ".SH FILES\n"
            ".TP\n\\fI$XDG_DATA_HOME/jetwash\\fR, else \\fI~/.local/share/jetwash\\fR\n"
            "The data directory: \\fIpl/pldata\\fR holds the player's progress, \\fIsettings.json\\fR the "
            "game's switches, \\fIst/\\fR and \\fIch/\\fR the levels left half-washed, \\fIscreenshots/\\fR "
            "what F12 takes. A damaged save is moved aside to \\fIpldata.damaged\\fR.\n"
            ".TP\n\\fIPREFIX/share/jetwash\\fR\n"
            "The designer content, found beside the binary in \\fIPREFIX/bin\\fR.\n"
            ".SH ENVIRONMENT\n"
            ".TP\n\\fBXDG_DATA_HOME\\fR\nWhere the data directory lies, unless \\fB\\-\\-data\\-dir\\fR "
            "says.\n"
            ".TP\n\\fBJETWASH_CONTENT_DIR\\fR\nThe designer content, overriding what lies beside the "
            "binary; \\fB\\-\\-content\\-dir\\fR overrides it in turn.\n"
            ".TP\n\\fBJETWASH_AUTOPLAY_TRACE\\fR\nWhen set, with \\fB\\-\\-autoplay\\fR: where the "
            "autoplayer stands and each object's share, every five game seconds, on stderr.\n"
            ".TP\n\\fBJETWASH_FRAME_TRACE\\fR\nWith \\fB\\-\\-script\\fR or \\fB\\-\\-autoplay\\fR: a file "
            "that gets the world's state every frame, to diff two runs.\n"
            ".TP\n\\fBJETWASH_FRAME_TIMES\\fR\nA file that gets a line every frame: the frame number, "
            "the milliseconds since the previous frame, the main thread's CPU milliseconds in it, the "
            "milliseconds before its rest, whether it drew, whether the home screen was up, and the "
            "wall-clock second it ended.\n";
    struct Status
    {
        int code;
        const char* meaning;
    };
    // The numbers come from the constants the program exits with, but the meanings are kept by
    // hand, so a new status needs its own row. The meanings are written unescaped.
    static const Status statuses[] = {
        {kExitOk, "Everything was saved; a subcommand found no problem."},
        {kExitFailed, "The game could not start (bad content, no window), or a subcommand found problems."},
        {kExitUsage, "The command line or an input script does not parse."},
        {kExitUnsaved, "The player's progress or settings could not be saved on quitting."},
        {kExitScriptFailed, "A command of the input script failed."},
        {kExitAutoplayFailed, "The autoplayer gave up on a level."},
        {kExitDataDirectoryInUse, "Another game runs on the data directory."},
    };
    _out << ".SH EXIT STATUS\n";
    for (const Status& status : statuses)
    {
        _out << ".TP\n.B " << status.code << "\n" << status.meaning << "\n";
    }
    // Computed from the signal, so it cannot be a row of the table: SIGTERM, which is 15, gives
    // 143.
    _out << ".TP\n.B 128 + signal\nA quit signal cut a stuck frame short; progress was saved as it stood "
            "at the end of the last finished frame.\n";
}

} // namespace

void WriteManualPage(const CommandLineHelp& _help, const std::string& _version, std::ostream& _out)
{
    // The first line is a roff comment and is not printed. .TH has to come before the other man
    // macros, and the quotes keep the name and version together as one argument.
    _out << ".\\\" Written at build time from the game's option table; edit the options, not this page.\n"
         << ".TH JETWASH 6 \"\" \"Jetwash " << RoffText(_version) << "\" \"Games\"\n"
         << ".SH NAME\njetwash \\- a first-person pressure-washing game\n";
    WriteSynopsis(_help, _out);
    _out << ".SH DESCRIPTION\n"
            "Jetwash is a first-person pressure-washing game. Walk through 3D scenes, switch the washer "
            "on and spray water at dirty objects: every strike clears an oval of the object's dirt until "
            "the object, then the level, is clean. Coins buy guns and skins; story progress unlocks "
            "modes, levels and guns.\n"
            ".PP\n"
            "The game needs a display (X11 or Wayland); \\fB\\-\\-headless\\fR runs it with no window, "
            "GPU or sound. Progress is saved as it is made and when the game quits; closing the window, "
            "SIGINT, SIGTERM and SIGHUP quit cleanly, saving first.\n"
            ".SH OPTIONS\n";
    // Only the flags of the game itself; those of a subcommand are printed under that command in
    // the next section.
    WriteFlags(_help.flags, _out);
    WriteCommands(_help, _out);
    WriteFilesAndStatuses(_out);
}

} // namespace jetwash
