#pragma once

// The debug log. Lines go to stderr while the log is enabled; the game switches it off at
// start-up and --verbose keeps it on. Every line, emitted or not, reaches the capture sinks
// that tests install. Thread-safe.

#include <functional>
#include <string>
#include <string_view>

namespace engine
{

enum class LogLevel
{
    Info,
    Warning,
    Error
};

struct LogLine
{
    LogLevel level;
    std::string text;
    bool emitted; // false when the log was switched off
};

class Debug
{
public:
    static void Log(std::string_view _text);
    static void LogWarning(std::string_view _text);
    static void LogError(std::string_view _text);
    static void Write(LogLevel _level, std::string_view _text);
    // A line for the player: written to stderr even while the log is switched off.
    static void Report(LogLevel _level, std::string_view _text);

    // The game's switch.
    static void SetLogEnabled(bool _enabled);
    static bool IsLogEnabled();
    // --verbose: the game's switch can no longer turn the log off.
    static void ForceLogEnabled(bool _forced);

    using Sink = std::function<void(const LogLine&)>;
    // Returns an id for RemoveSink.
    static int AddSink(Sink _sink);
    static void RemoveSink(int _id);

private:
    static void WriteLine(LogLevel _level, std::string_view _text, bool _always);
};

} // namespace engine
