/*
 * Prints log lines to stderr and passes them on to the installed sinks. The writing calls differ
 * only in level and in whether they override the switch; they all end in WriteLine, which takes
 * the mutex, decides on printing, then calls the sinks. The switch, the sink list and the sink ids
 * sit in one shared state under that same mutex.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace engine
{

namespace
{
struct LogState
{
    std::mutex mutex;
    bool enabled = true;
    bool forced = false;
    int nextSinkId = 1;
    std::vector<std::pair<int, Debug::Sink>> sinks;
};

LogState& State()
{
    static LogState state;
    return state;
}

const char* Prefix(LogLevel _level)
{
    switch (_level)
    {
    case LogLevel::Warning:
        return "warning: ";
    case LogLevel::Error:
        return "error: ";
    default:
        return "";
    }
}
} // namespace

void Debug::Log(std::string_view _text)
{
    Write(LogLevel::Info, _text);
}
void Debug::LogWarning(std::string_view _text)
{
    Write(LogLevel::Warning, _text);
}
void Debug::LogError(std::string_view _text)
{
    Write(LogLevel::Error, _text);
}

void Debug::Write(LogLevel _level, std::string_view _text)
{
    WriteLine(_level, _text, false);
}

void Debug::Report(LogLevel _level, std::string_view _text)
{
    WriteLine(_level, _text, true);
}

void Debug::WriteLine(LogLevel _level, std::string_view _text, bool _always)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Forcing wins over the switch: with enabled false and forced true, an ordinary line still
    // prints.
    const bool emit = _always || state.enabled || state.forced;
    if (emit)
    {
        // The explicit length is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "%s%.*s\n", Prefix(_level), static_cast<int>(_text.size()), _text.data());
    }
    if (!state.sinks.empty())
    {
        const LogLine line{_level, std::string(_text), emit};
        // Sinks run while the mutex is held, so a sink must not call back into Debug: the mutex is
        // not recursive.
        for (auto& [id, sink] : state.sinks)
        {
            sink(line);
        }
    }
}

void Debug::SetLogEnabled(bool _enabled)
{
    std::lock_guard lock(State().mutex);
    State().enabled = _enabled;
}

bool Debug::IsLogEnabled()
{
    std::lock_guard lock(State().mutex);
    return State().enabled || State().forced;
}

void Debug::ForceLogEnabled(bool _forced)
{
    std::lock_guard lock(State().mutex);
    State().forced = _forced;
}

int Debug::AddSink(Sink _sink)
{
    std::lock_guard lock(State().mutex);
    const int id = State().nextSinkId++;
    State().sinks.emplace_back(id, std::move(_sink));
    return id;
}

void Debug::RemoveSink(int _id)
{
    std::lock_guard lock(State().mutex);
    std::erase_if(State().sinks, [_id](const auto& _s) { return _s.first == _id; });
}

} // namespace engine
