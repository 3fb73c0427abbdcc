#pragma once

// The event files of the stand-ins: one JSON object a line, appended. A line is built with a
// tiny escaping writer; appending never throws and never stops the game: a file that cannot be
// written drops the line with one log line saying why. Safe from any thread (one lock).

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::services
{

class JsonLine
{
public:
    JsonLine& Add(std::string_view _name, std::string_view _value);
    JsonLine& Add(std::string_view _name, const char* _value) { return Add(_name, std::string_view(_value)); }
    JsonLine& Add(std::string_view _name, std::int64_t _value);
    JsonLine& Add(std::string_view _name, double _value);
    // The object, without the line break.
    std::string str() const { return text + "}"; }

private:
    void Key(std::string_view _name);
    std::string text = "{";
};

// _text as a JSON string literal (quotes, backslashes and control characters escaped).
std::string JsonQuote(std::string_view _text);

// The wall-clock time now, as 2026-12-24T10:13:39.123Z.
std::string UtcTimestamp();

// Appends _line and a line break to _path (created if missing; a file whose last line was cut
// off gets a line break first). False, with one log line naming _what, when it cannot.
bool AppendJsonLine(const std::filesystem::path& _path, const JsonLine& _line, std::string_view _what);

} // namespace engine::services
