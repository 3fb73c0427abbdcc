/*
 * Builds JSON objects as text and appends them to event files, one per line. A JsonLine holds an
 * object still open at its end: Key sets the commas, the Add overloads write the values, and str
 * closes a copy, so more fields can follow. AppendJsonLine holds one process-wide lock while it
 * opens the file, mends a cut-off last line and writes, and it reports failure by a warning and
 * false.
 */
#include "engine/services/JsonLines.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine::services
{

// Escaping line breaks is what keeps one object on one line of the file. Bytes from 0x80 up pass
// through unchanged, so UTF-8 text stays as it came.
std::string JsonQuote(std::string_view _text)
{
    std::string out = "\"";
    for (const char c : _text)
    {
        switch (c)
        {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // Plain char may be signed: without the cast, the UTF-8 byte 0xC3 would be negative,
            // count as below 0x20 and be escaped wrongly.
            if (static_cast<unsigned char>(c) < 0x20)
            {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                out += escaped;
            }
            else
            {
                out += c;
            }
        }
    }
    return out + "\"";
}

void JsonLine::Key(std::string_view _name)
{
    // The text starts as a lone brace, so size 1 means no field yet and no comma. Names are not
    // checked for duplicates.
    if (text.size() > 1)
    {
        text += ',';
    }
    text += JsonQuote(_name);
    text += ':';
}

JsonLine& JsonLine::Add(std::string_view _name, std::string_view _value)
{
    Key(_name);
    text += JsonQuote(_value);
    return *this;
}

JsonLine& JsonLine::Add(std::string_view _name, std::int64_t _value)
{
    Key(_name);
    text += std::to_string(_value);
    return *this;
}

JsonLine& JsonLine::Add(std::string_view _name, double _value)
{
    Key(_name);
    // JSON has no literal for infinity or NaN.
    if (!std::isfinite(_value))
    {
        text += "null";
        return *this;
    }
    char number[32];
    // Seventeen significant digits bring any finite double back exactly, at the price of 0.1
    // appearing as 0.10000000000000001. The longest result has 24 characters, so 32 is enough.
    std::snprintf(number, sizeof number, "%.17g", _value);
    text += number;
    return *this;
}

std::string UtcTimestamp()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Taken from the same instant as the seconds, so the two parts cannot straddle a second
    // boundary.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    // Fills the caller's struct, unlike gmtime with its shared buffer, so threads do not disturb
    // each other.
    gmtime_r(&seconds, &utc);
    char text[80]; // room for any ints, so that no compiler sees a possible truncation
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

namespace
{
std::mutex& FileMutex()
{
    static std::mutex mutex;
    return mutex;
}

// True when the file is not empty and does not end with a line break.
bool EndsMidLine(int _fd)
{
    struct stat info = {};
    if (::fstat(_fd, &info) != 0 || info.st_size <= 0)
    {
        return false;
    }
    char last = '\n';
    // pread leaves the file offset alone. A failed read counts as a complete line, so no extra
    // break is added.
    return ::pread(_fd, &last, 1, info.st_size - 1) == 1 && last != '\n';
}
} // namespace

bool AppendJsonLine(const std::filesystem::path& _path, const JsonLine& _line, std::string_view _what)
{
    // Held from the open to the end of the write, so no other thread's line can land between the
    // mid-line check and this one.
    std::lock_guard lock(FileMutex());
    std::error_code error;
    if (_path.has_parent_path())
    {
        // The error_code overload reports failure without throwing; a directory that could not be
        // made shows up as a failed open below.
        std::filesystem::create_directories(_path.parent_path(), error);
    }
    // Never through a link, never blocking on a FIFO: the file must be the data directory's own.
    const OpenedForWriting opened = OpenFileForWriting(_path, WriteMode::Append);
    if (!opened.ok())
    {
        Debug::LogWarning(std::string(_what) + " dropped: " + opened.error);
        return false;
    }
    std::string text = _line.str() + "\n";
    if (EndsMidLine(opened.file.fd()))
    {
        // After a cut-off {"a":1 the new object starts on its own line, so only the old line is
        // unreadable. Break and object go out in one buffer.
        text.insert(text.begin(), '\n');
    }
    if (!WriteAll(opened.file.fd(), text.data(), text.size()))
    {
        Debug::LogWarning(std::string(_what) + " dropped: cannot write " + _path.string());
        return false;
    }
    return true;
}

} // namespace engine::services
