/*
 * Turns the text of an input script into a list of commands, or into one message that says what is
 * wrong. LoadInputScript reads the file, ParseInputScript cuts it into lines and words,
 * ParseCommand checks the delay, the name and the number of arguments, and ReadArguments converts
 * them. The helpers report by string, empty for success; the first error gets the file name and
 * line number in front and ends the parse, so a script is taken whole or not at all.
 * ScriptPointOnScreen is separate: it places a parsed point once the window's size is known.
 */
#include "InputScript.h"

#include "KeyNames.h"

#include "engine/platform/Files.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace jetwash
{

namespace
{
// The message in LoadInputScript spells this limit out as 4 MiB, and those about seconds spell out
// kMaxSeconds as 86400; change them together.
constexpr size_t kMaxScriptBytes = 4u << 20;
constexpr double kMaxSeconds = 24.0 * 3600.0;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t kMaxShownCharacters = 40;

// The length of the UTF-8 sequence at _text[_at] when it is well formed and prints as
// something (not a control or an invisible format character); 0 otherwise.
size_t VisibleSequence(std::string_view _text, size_t _at)
{
    // Plain char may be signed, which would make bytes from 0x80 up negative and fail the range
    // tests below.
    const auto byte = [&](size_t _i)
    {
        return static_cast<unsigned char>(_text[_i]);
    };
    const unsigned char lead = byte(_at);
    if (lead >= 0x20 && lead < 0x7f)
    {
        return 1;
    }
    // The lead byte tells the length. 0xc0 and 0xc1 are left out because they could only begin an
    // overlong form of an ASCII character, and from 0xf5 up the code would exceed 0x10ffff.
    const size_t length = lead >= 0xc2 && lead < 0xe0   ? 2
                          : lead >= 0xe0 && lead < 0xf0 ? 3
                          : lead >= 0xf0 && lead < 0xf5 ? 4
                                                        : 0;
    if (length == 0 || _at + length > _text.size())
    {
        return 0;
    }
    // The mask keeps the payload bits of the lead byte, and each following byte adds six. For 0xc3
    // 0xa9 the lead gives 3, and 3 * 64 + 0x29 makes 0xe9.
    char32_t code = lead & (0xff >> (length + 1));
    for (size_t i = 1; i < length; ++i)
    {
        if ((byte(_at + i) & 0xc0) != 0x80)
        {
            return 0;
        }
        code = (code << 6) | (byte(_at + i) & 0x3f);
    }
    // Three or four bytes spent on a code that fits in fewer are not well formed. Two-byte forms
    // need no test here, as the lead byte has already ruled them out.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    // Besides controls up to 0x9f, this refuses zero-width characters and the marks that change
    // text direction, which could make a message read differently from the file. Surrogates and
    // codes past 0x10ffff are not characters at all.
    const bool invisible = code < 0xa0 || (code >= 0x200b && code <= 0x200f) ||
                           (code >= 0x2028 && code <= 0x202e) || (code >= 0x2060 && code <= 0x2064) ||
                           code == 0xfeff || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff;
    return overlong || invisible ? 0 : length;
}

// A word from the file as a message shows it: bytes that would not print as themselves
// escaped (\x01), and cut after a few dozen characters.
std::string Shown(std::string_view _word)
{
    std::string shown;
    size_t characters = 0;
    for (size_t at = 0; at < _word.size(); ++characters)
    {
        // Tested before the next character is added, so a word of exactly 40 is shown whole and
        // one of 41 becomes 40 and the dots. An escaped byte counts as one character.
        if (characters == kMaxShownCharacters)
        {
            return shown + "...";
        }
        if (const size_t length = VisibleSequence(_word, at); length > 0)
        {
            shown.append(_word.substr(at, length));
            at += length;
            continue;
        }
        // An escape takes four characters and the terminating null. The cast to unsigned char
        // below keeps a byte such as 0xff from widening to ffffffff.
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02x",
                      static_cast<unsigned>(static_cast<unsigned char>(_word[at])));
        shown += escaped;
        ++at;
    }
    return shown;
}

struct OpInfo
{
    const char* name;
    ScriptOp op;
    const char* usage; // the arguments, for messages
    int arguments;
    int moreArguments = 0; // optional ones after those
};

// The single list of what a line may hold. ReadArguments indexes its arguments by the counts given
// here, and the message for an unknown command in ParseCommand repeats the names, so a new command
// touches all three.
constexpr OpInfo kOps[] = {
    {"touch-down", ScriptOp::TouchDown, "<finger> <x> <y>", 3},
    {"touch-drag", ScriptOp::TouchDrag, "<finger> <x> <y> <seconds>", 4},
    {"touch-up", ScriptOp::TouchUp, "<finger> [<x> <y>]", 1, 2},
    {"key-down", ScriptOp::KeyDown, "<key>", 1},
    {"key-up", ScriptOp::KeyUp, "<key>", 1},
    {"key-press", ScriptOp::KeyPress, "<key>", 1},
    {"press", ScriptOp::Press, "<object>", 1},
    {"wait-for", ScriptOp::WaitFor, "<object> <seconds>", 2},
    {"screenshot", ScriptOp::Screenshot, "<file>", 1},
    {"quit", ScriptOp::Quit, "", 0},
};

// Splits at white space, which also drops the carriage return that ends a line in files with
// Windows line endings. A name or file with a space in it therefore becomes two words.
std::vector<std::string> Words(std::string_view _line)
{
    std::vector<std::string> words;
    std::istringstream in{std::string(_line)};
    for (std::string word; in >> word;)
    {
        words.push_back(word);
    }
    return words;
}

std::optional<double> Number(std::string_view _text)
{
    double value = 0.0;
    const char* end = _text.data() + _text.size();
    const auto [stop, error] = std::from_chars(_text.data(), end, value);
    // The whole word must be used up, so 1.5s is refused rather than read as 1.5. from_chars also
    // accepts inf and nan, which the last test turns away.
    if (error != std::errc() || stop != end || !std::isfinite(value))
    {
        return std::nullopt;
    }
    return value;
}

// Seconds: a finite number from 0 to a day.
std::optional<double> Seconds(std::string_view _text)
{
    const std::optional<double> value = Number(_text);
    return value && *value >= 0.0 && *value <= kMaxSeconds ? value : std::nullopt;
}

// A length is kept in the form it was written: 50% becomes 0.5 marked as a fraction, 640 stays 640
// pixels. Percentages stop at 100 and pixels at a million; negative values are refused.
std::optional<ScriptLength> Length(std::string_view _text)
{
    const bool percent = !_text.empty() && _text.back() == '%';
    const std::optional<double> value = Number(percent ? _text.substr(0, _text.size() - 1) : _text);
    if (!value || *value < 0.0 || (percent && *value > 100.0) || *value > 1e6)
    {
        return std::nullopt;
    }
    return ScriptLength{percent ? *value / 100.0 : *value, percent};
}

// Fills the command from its arguments; empty on success, else what is wrong.
std::string ReadArguments(ScriptCommand& _command, const std::vector<std::string>& _args)
{
    auto finger = [&](const std::string& _text) -> std::string
    {
        const std::optional<double> value = Number(_text);
        // The range is checked before the cast to int, so the cast cannot overflow. Since the word
        // is read as a number, 1.0 passes as finger 1 while 1.5 does not.
        if (!value || *value != std::floor(*value) || *value < 0 || *value >= kScriptFingers)
        {
            return "finger must be a whole number from 0 to " + std::to_string(kScriptFingers - 1) +
                   ", not '" + Shown(_text) + "'";
        }
        _command.finger = static_cast<int>(*value);
        return {};
    };
    auto point = [&](const std::string& _x, const std::string& _y) -> std::string
    {
        const std::optional<ScriptLength> x = Length(_x);
        const std::optional<ScriptLength> y = Length(_y);
        if (!x || !y)
        {
            return "a point is x and y in pixels from the top-left corner (640) or percent of the window "
                   "(50%), not '" +
                   Shown(x ? _y : _x) + "'";
        }
        _command.point = {*x, *y};
        return {};
    };
    auto seconds = [&](const std::string& _text) -> std::string
    {
        const std::optional<double> value = Seconds(_text);
        if (!value)
        {
            return "seconds must be a number from 0 to 86400, not '" + Shown(_text) + "'";
        }
        _command.seconds = *value;
        return {};
    };
    auto key = [&](const std::string& _text) -> std::string
    {
        const std::optional<engine::KeyCode> code = KeyFromName(_text);
        if (!code)
        {
            return "unknown key '" + Shown(_text) +
                   "' (keys are named as KeyCode: A to Z, Alpha0 to Alpha9, Space, Return, "
                   "Escape, Backspace, Tab, LeftArrow, LeftShift, LeftControl, LeftAlt, F1 to F12, ...)";
        }
        _command.key = *code;
        return {};
    };
    std::string error;
    // The arguments are indexed without a check here: ParseCommand has already matched their
    // number to the command.
    switch (_command.op)
    {
    // Each argument is read only while the ones before it were good: the first error stands.
    case ScriptOp::TouchDown:
        if ((error = finger(_args[0])).empty())
        {
            error = point(_args[1], _args[2]);
        }
        break;
    case ScriptOp::TouchDrag:
        if ((error = finger(_args[0])).empty() && (error = point(_args[1], _args[2])).empty())
        {
            error = seconds(_args[3]);
        }
        break;
    case ScriptOp::TouchUp:
        if ((error = finger(_args[0])).empty() && _args.size() == 3)
        {
            error = point(_args[1], _args[2]);
        }
        // Tells a touch-up with a place of its own from one without, for which point is left as it
        // was.
        _command.hasPoint = _args.size() == 3;
        break;
    case ScriptOp::KeyDown:
    case ScriptOp::KeyUp:
    case ScriptOp::KeyPress:
        error = key(_args[0]);
        break;
    case ScriptOp::WaitFor:
        error = seconds(_args[1]);
        _command.text = _args[0];
        break;
    case ScriptOp::Press:
    case ScriptOp::Screenshot:
        _command.text = _args[0];
        break;
    case ScriptOp::Quit:
        break;
    }
    return error;
}

// One line that holds a command; empty on success, else what is wrong.
std::string ParseCommand(const std::vector<std::string>& _words, ScriptCommand& _command)
{
    // There is a first word to read because ParseInputScript skips lines without words.
    const std::optional<double> delay = Seconds(_words[0]);
    if (!delay)
    {
        return "a line starts with the delay in seconds after the previous command (0 to 86400), not '" +
               Shown(_words[0]) + "'";
    }
    _command.delay = *delay;
    if (_words.size() < 2)
    {
        return "a command is missing after the delay";
    }
    const OpInfo* info = nullptr;
    for (const OpInfo& candidate : kOps)
    {
        if (_words[1] == candidate.name)
        {
            info = &candidate;
        }
    }
    if (!info)
    {
        return "unknown command '" + Shown(_words[1]) +
               "' (touch-down, touch-drag, touch-up, key-down, key-up, key-press, press, wait-for, "
               "screenshot, quit)";
    }
    const std::vector<std::string> args(_words.begin() + 2, _words.end());
    const int given = static_cast<int>(args.size());
    // Optional arguments come all together or not at all: touch-up takes 1 or 3, and 2 is an
    // error. For the other commands both tests ask for the same number.
    if (given != info->arguments && given != info->arguments + info->moreArguments)
    {
        return std::string(info->name) + " takes " + (info->arguments == 0 ? "no arguments" : info->usage) +
               ", not " + std::to_string(args.size()) + " argument" + (args.size() == 1 ? "" : "s");
    }
    _command.op = info->op;
    return ReadArguments(_command, args);
}
} // namespace

// Scripts measure y from the top and the result from the bottom, so y is turned over: 25% in a
// window 720 high is 180 from the top and gives 540. Fractions are scaled by the size passed in,
// so they follow the window, while pixel values do not.
engine::Vector2 ScriptPointOnScreen(const ScriptPoint& _point, int _width, int _height)
{
    const double x = _point.x.fraction ? _point.x.value * _width : _point.x.value;
    const double fromTop = _point.y.fraction ? _point.y.value * _height : _point.y.value;
    return {static_cast<float>(x), static_cast<float>(_height - fromTop)};
}

ParsedScript ParseInputScript(std::string_view _text, const std::string& _file)
{
    InputScript script;
    script.file = _file;
    int lineNumber = 0;
    // Editors on some systems begin a UTF-8 file with a byte-order mark.
    size_t start = _text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
    // A last line without a newline ends at the text's size, which puts start one past it and
    // stops the loop. An empty text gives one empty line and so a script with no commands, which
    // is not an error.
    while (start <= _text.size())
    {
        const size_t end = std::min(_text.find('\n', start), _text.size());
        std::string_view line = _text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Everything from the first # on is a comment, even in the middle of a word, so an
        // argument cannot contain one. Without a # the whole line is kept.
        line = line.substr(0, line.find('#'));
        const std::vector<std::string> words = Words(line);
        if (words.empty())
        {
            continue;
        }
        ScriptCommand command;
        // Blank and comment lines were counted as well, so the number matches what an editor
        // shows.
        command.line = lineNumber;
        if (const std::string error = ParseCommand(words, command); !error.empty())
        {
            return {std::nullopt, _file + ":" + std::to_string(lineNumber) + ": " + error};
        }
        script.commands.push_back(std::move(command));
    }
    return {std::move(script), {}};
}

ParsedScript LoadInputScript(const std::string& _file)
{
    const engine::ReadResult read =
        engine::ReadRegularFile(_file, kMaxScriptBytes, engine::LinkPolicy::Follow);
    if (!read.ok())
    {
        const std::string why = read.status == engine::ReadStatus::Missing    ? "no such file"
                                : read.status == engine::ReadStatus::TooLarge ? "larger than 4 MiB"
                                                                              : read.error;
        return {std::nullopt, "cannot read the script " + _file + ": " + why};
    }
    const std::string text(read.bytes.begin(), read.bytes.end());
    return ParseInputScript(text, _file);
}

} // namespace jetwash
