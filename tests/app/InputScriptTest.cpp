// Input scripts as people write them: the lines that parse into commands, and the mistakes,
// each told with the file and the line.

#include "automation/InputScript.h"
#include "automation/KeyNames.h"
#include "automation/ScriptRecorder.h"

#include "Harness.h"

#include "engine/platform/Files.h"
#include "engine/platform/Screen.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace jetwash;
using engine::KeyCode;

namespace
{

// Passes script text to ParseInputScript, which returns either a script or one error message, and
// checks the commands field by field or the message by its opening words. The recording test
// closes the circle: ScriptRecorder writes text from touches, the parser reads it, and
// ScriptPointOnScreen turns its points back into pixels. That test depends on the shared Screen
// size, which it sets for each round and resets at the end. The last tests cover loading from disk
// and the names of keys.
TEST(InputScript, GoodLinesBecomeCommands)
{
    const ParsedScript parsed = ParseInputScript("# a comment line\n"
                                                 "\n"
                                                 "0.5 touch-down 3 640 50%   # trailing comment\n"
                                                 "0 touch-drag 3 100% 0 1.25\n"
                                                 "2 touch-up 3\n"
                                                 "0 touch-up 2 10 25%\n"
                                                 "0 key-down leftarrow\n"
                                                 "0 key-up W\n"
                                                 "0 key-press Alpha1\n"
                                                 "\t1e-1   press   SprayOnBtn\r\n"
                                                 "0 wait-for RewardClaimBtn 30\n"
                                                 "0 screenshot shots/end.png\n"
                                                 "3 quit",
                                                 "play.txt");
    // Stops here on a refusal, since the next line dereferences the script.
    ASSERT_TRUE(parsed.script) << parsed.error;
    const std::vector<ScriptCommand>& c = parsed.script->commands;
    // Thirteen lines less the comment and the blank one.
    ASSERT_EQ(c.size(), 11u);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[0].op, ScriptOp::TouchDown);
    EXPECT_DOUBLE_EQ(c[0].delay, 0.5);
    EXPECT_EQ(c[0].finger, 3);
    // A bare number is kept in pixels with fraction unset; a percentage is divided by 100 and
    // marked, so 50% becomes 0.5 of the window, worked out when the screen size is known.
    EXPECT_DOUBLE_EQ(c[0].point.x.value, 640.0);
    EXPECT_FALSE(c[0].point.x.fraction);
    EXPECT_DOUBLE_EQ(c[0].point.y.value, 0.5);
    EXPECT_TRUE(c[0].point.y.fraction);
    EXPECT_EQ(c[1].op, ScriptOp::TouchDrag);
    // 100% is the largest share allowed; 101% is refused in the next test.
    EXPECT_DOUBLE_EQ(c[1].point.x.value, 1.0);
    EXPECT_TRUE(c[1].point.x.fraction);
    EXPECT_DOUBLE_EQ(c[1].seconds, 1.25);
    EXPECT_EQ(c[2].op, ScriptOp::TouchUp);
    // A lift may leave out its point, and hasPoint is then the only sign that the coordinates mean
    // nothing.
    EXPECT_FALSE(c[2].hasPoint);
    EXPECT_EQ(c[3].op, ScriptOp::TouchUp);
    EXPECT_TRUE(c[3].hasPoint);
    EXPECT_EQ(c[3].finger, 2);
    EXPECT_DOUBLE_EQ(c[3].point.y.value, 0.25);
    EXPECT_TRUE(c[3].point.y.fraction);
    EXPECT_EQ(c[4].key, KeyCode::LeftArrow) << "key names match in any case";
    EXPECT_EQ(c[5].key, KeyCode::W);
    EXPECT_EQ(c[6].op, ScriptOp::KeyPress);
    EXPECT_EQ(c[6].key, KeyCode::Alpha1);
    EXPECT_EQ(c[7].op, ScriptOp::Press);
    EXPECT_EQ(c[7].text, "SprayOnBtn") << "tabs, runs of spaces and a CR are blanks";
    // The delay was written 1e-1, so exponents are read too.
    EXPECT_DOUBLE_EQ(c[7].delay, 0.1);
    EXPECT_EQ(c[8].op, ScriptOp::WaitFor);
    EXPECT_DOUBLE_EQ(c[8].seconds, 30.0);
    EXPECT_EQ(c[9].text, "shots/end.png");
    EXPECT_EQ(c[10].op, ScriptOp::Quit);
    EXPECT_EQ(c[10].line, 13) << "the last line needs no newline";
}

TEST(InputScript, MistakesNameTheFileTheLineAndWhatIsWrong)
{
    struct Row
    {
        const char* text;
        const char* error;
    };
    // Each error is only the start of the message, so long lists of commands or keys need not be
    // repeated. Note that nan parses as a number and compares false with both limits, so a check
    // that only asks whether a value is below 0 or above 86400 would let it by. Argument counts
    // include the finger: "touch-up 0 5" has two, neither the one nor the three it takes.
    const Row rows[] = {
        {"press StartBtn",
         "s.txt:1: a line starts with the delay in seconds after the previous command (0 to 86400), "
         "not 'press'"},
        {"-1 quit",
         "s.txt:1: a line starts with the delay in seconds after the previous command (0 to 86400), not "
         "'-1'"},
        {"nan quit", "s.txt:1: a line starts with the delay"},
        {"# fine\n2", "s.txt:2: a command is missing after the delay"},
        {"0 tap 1 2", "s.txt:1: unknown command 'tap' (touch-down, touch-drag"},
        {"0 touch-down 0 10", "s.txt:1: touch-down takes <finger> <x> <y>, not 2 arguments"},
        {"0 quit now", "s.txt:1: quit takes no arguments, not 1 argument"},
        {"0 touch-up 0 5", "s.txt:1: touch-up takes <finger> [<x> <y>], not 2 arguments"},
        {"0 touch-up 0 5 -1", "s.txt:1: a point is x and y"},
        {"0 touch-down 10 1 1", "s.txt:1: finger must be a whole number from 0 to 9, not '10'"},
        {"0 touch-down 1.5 1 1", "s.txt:1: finger must be a whole number from 0 to 9, not '1.5'"},
        {"0 touch-down 0 101% 1",
         "s.txt:1: a point is x and y in pixels from the top-left corner (640) or percent "
         "of the window (50%), not '101%'"},
        {"0 touch-down 0 1 -4",
         "s.txt:1: a point is x and y in pixels from the top-left corner (640) or percent "
         "of the window (50%), not '-4'"},
        {"0 touch-down 0 1 4%%", "s.txt:1: a point is x and y"},
        {"0 touch-down 0 1 2\n0 touch-drag 0 1 2 forever",
         "s.txt:2: seconds must be a number from 0 to 86400, "
         "not 'forever'"},
        {"0 wait-for X 90000", "s.txt:1: seconds must be a number from 0 to 86400, not '90000'"},
        {"0 key-press Enter", "s.txt:1: unknown key 'Enter' (keys are named as KeyCode: A to Z"},
        {"0 key-down None", "s.txt:1: unknown key 'None'"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.text);
        const ParsedScript parsed = ParseInputScript(row.text, "s.txt");
        EXPECT_FALSE(parsed.script);
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the message begins with the expected text.
        EXPECT_EQ(parsed.error.rfind(row.error, 0), 0u) << parsed.error;
    }
}

// A file from another editor or a wrong file altogether: a leading byte-order mark is skipped,
// and a message shows what it quotes escaped where it would not print, cut where it is long.
TEST(InputScript, ForeignBytesAreSkippedOrShownEscaped)
{
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows, and the 0 of the delay would be read as part of it. The same holds for the E of ELF
    // below.
    const ParsedScript marked = ParseInputScript("\xEF\xBB\xBF"
                                                 "0 key-press Space\n0 quit\n",
                                                 "s.txt");
    ASSERT_TRUE(marked.script) << marked.error;
    EXPECT_EQ(marked.script->commands.size(), 2u);

    struct Row
    {
        // A std::string and not a char pointer as in the table above, because one row has a zero
        // byte in its middle.
        std::string text;
        std::string error;
    };
    // The first row gives its length, 11, since a plain literal would end at the zero byte. In the
    // third row only the bytes that are not valid UTF-8 are escaped, while the final two form a
    // proper letter and stay as they are. In the last, 5000 letters are cut to 40 and three dots.
    const Row rows[] = {
        {std::string("\x01\x02\x7f"
                     "ELF\x00\x1b[2J",
                     11),
         "s.txt:1: a line starts with the delay in seconds after the previous command (0 to 86400), not "
         "'\\x01\\x02\\x7fELF\\x00\\x1b[2J'"},
        {"0 tap\xEF\xBB\xBF", "s.txt:1: unknown command 'tap\\xef\\xbb\\xbf' ("},
        {"0 key-down \xff\xfe\xe9t\xc3\xa9", "s.txt:1: unknown key '\\xff\\xfe\\xe9t\xc3\xa9' ("},
        {"0 key-up " + std::string(5000, 'A'), "s.txt:1: unknown key '" + std::string(40, 'A') + "...' ("},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.error);
        const ParsedScript parsed = ParseInputScript(row.text, "s.txt");
        EXPECT_FALSE(parsed.script);
        EXPECT_EQ(parsed.error.rfind(row.error, 0), 0u) << parsed.error;
        // The prefix check says nothing of the rest of the message, so this makes sure the 5000
        // letters are not repeated further on.
        EXPECT_LT(parsed.error.size(), 400u);
    }
}

// A recording replays the very input: every point comes back as the floats that were fed,
// however awkward, a finger that lifts away from its last point says where, and the delays add
// up to the recorded times.
TEST(InputScript, ARecordingReadsBackAsTheVeryInput)
{
    using engine::TouchPhase;
    using engine::Vector2;
    // The times are absolute seconds, while a script holds the delay since the previous command;
    // the test adds the delays up again to compare them.
    struct Fed
    {
        double at;
        int finger;
        TouchPhase phase;
        Vector2 point;
    };
    // The first move lies just inside the smaller screen, 777 by 431. Two events share the time
    // 0.7, so a delay of zero must keep their order, and the two fingers overlap, so each needs
    // its own last point.
    const Fed fed[] = {
        {0.5, 0, TouchPhase::Began, {0.1f, 0.001f}},
        {0.5 + 1.0 / 60.0, 0, TouchPhase::Moved, {776.999f, 430.9999f}},
        {2.0 / 3.0, 1, TouchPhase::Began, {123.456789f, 3.0e-7f}},
        {0.7, 0, TouchPhase::Moved, {640.0f, 215.5f}},
        {0.7, 0, TouchPhase::Ended, {640.0f, 215.5f}},
        {187.25 + 1.0 / 60.0, 1, TouchPhase::Moved, {1.0f / 3.0f, 333.33333f}},
        {187.3, 1, TouchPhase::Ended, {96.5f, 300.25f}}, // the stick lets go at its centre
    };
    for (const Vector2 screen : {Vector2(1920, 1080), Vector2(777, 431)})
    {
        SCOPED_TRACE(screen.y);
        // Set before anything is recorded: the recorder is not given a size, and the points are
        // read back below against this same one.
        engine::Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        std::ostringstream text;
        ScriptRecorder recorder(text);
        // Recording starts at 0.25, so the first touch, at 0.5, gets a delay of 0.25, and the sum
        // below starts from the same value.
        recorder.Start(0.25);
        for (const Fed& f : fed)
        {
            recorder.Touch(f.at, f.finger, f.phase, f.point);
        }
        const ParsedScript parsed = ParseInputScript(text.str(), "recorded.txt");
        ASSERT_TRUE(parsed.script) << parsed.error;
        const std::vector<ScriptCommand>& c = parsed.script->commands;
        ASSERT_EQ(c.size(), std::size(fed)) << text.str();
        double at = 0.25;
        for (size_t i = 0; i < c.size(); ++i)
        {
            at += c[i].delay;
            // Compares the running sum and not the single delay, so rounding that built up from
            // line to line would show, even past the gap of some 187 seconds.
            EXPECT_NEAR(at, fed[i].at, 1e-7) << c[i].line;
            // Only a lift may come without a point; for the other commands the coordinates are
            // compared whatever hasPoint says.
            const bool placed = c[i].op != ScriptOp::TouchUp || c[i].hasPoint;
            if (placed)
            {
                const Vector2 read =
                    ScriptPointOnScreen(c[i].point, engine::Screen::width(), engine::Screen::height());
                // Exact equality on purpose: the text has to carry enough digits to give back the
                // same float, not merely a near one.
                EXPECT_EQ(read.x, fed[i].point.x) << c[i].line << ": " << text.str();
                EXPECT_EQ(read.y, fed[i].point.y) << c[i].line << ": " << text.str();
            }
        }
        // Finger 0 ends at (640, 215.5), the point of its last move, so the recorder leaves the
        // point out. Finger 1 ends away from its last move and must state it.
        EXPECT_FALSE(c[4].hasPoint) << "it lifts where it was";
        EXPECT_TRUE(c[6].hasPoint) << "it lifts elsewhere";
    }
    // The size is shared by the whole process, so tests that run later get the default back.
    engine::Screen::ResetToDefault();
}

TEST(InputScript, AFileThatCannotBeReadIsNamed)
{
    testing_support::TempDir dir;
    const std::string missing = (dir.path() / "missing.txt").string();
    EXPECT_EQ(LoadInputScript(missing).error, "cannot read the script " + missing + ": no such file");
    // A directory exists but is no regular file, so the reason comes from the engine's own
    // description, and the test follows its wording.
    EXPECT_EQ(LoadInputScript(dir.path().string()).error, "cannot read the script " + dir.path().string() +
                                                              ": " +
                                                              engine::DescribeNonRegularFile(dir.path()));
    const auto file = dir.path() / "ok.txt";
    engine::WriteFileAtomically(file, std::string_view("0 quit\n"));
    const ParsedScript parsed = LoadInputScript(file.string());
    ASSERT_TRUE(parsed.script) << parsed.error;
    EXPECT_EQ(parsed.script->file, file.string());
}

TEST(KeyNames, EveryKeyReadsBackByItsName)
{
    // Starts at 1, leaving out the value 0, and stops before Count, which marks the end and is no
    // key. The round trip fails for a key without a name and also for two keys sharing one, since
    // a name can give back only one of them.
    for (int code = 1; code < static_cast<int>(KeyCode::Count); ++code)
    {
        const KeyCode key = static_cast<KeyCode>(code);
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
    }
    EXPECT_EQ(KeyName(KeyCode::Alpha0), "Alpha0");
    EXPECT_EQ(KeyName(KeyCode::F12), "F12");
    EXPECT_EQ(KeyName(KeyCode::RightAlt), "RightAlt");
    // Names match in any case, so this would find the end marker if it had been given a name like
    // the keys.
    EXPECT_EQ(KeyFromName("count"), std::nullopt);
    EXPECT_EQ(KeyFromName(""), std::nullopt);
}

} // namespace
