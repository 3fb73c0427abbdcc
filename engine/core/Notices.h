#pragma once

// The player-facing notice channel. Problems a player must know about (progress that cannot
// be saved, a damaged file moved aside) are written to stderr once, whatever the debug log's
// switch, and queued; short confirmations (a picture taken) are only queued. Held notices
// stay until released (the game paused while its window is in the background). Screens that
// show notices (the app's notice line, a HUD) each keep a NoticeView and ask it what to draw.
// Thread-safe; every call takes one lock and copies what it returns. The queue keeps the
// newest kKept notices.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine
{

enum class NoticeKind
{
    Info,
    Problem
};

struct Notice
{
    std::uint64_t serial = 0; // rises by one per notice, from 1
    NoticeKind kind = NoticeKind::Info;
    std::string text;
};

class Notices
{
public:
    static constexpr size_t kKept = 16;

    // To stderr (the first time this text is reported) and to the queue (every time).
    static void ReportProblem(std::string_view _text);
    static void Inform(std::string_view _text);
    // Shown until released; holding a key again replaces its text.
    static void Hold(std::string_view _key, std::string_view _text);
    static void Release(std::string_view _key);

    // The queued notices with a serial above _afterSerial, oldest first.
    static std::vector<Notice> Since(std::uint64_t _afterSerial);
    // The held texts, in the order they were first held.
    static std::vector<std::string> Held();
    // Every problem reported so far, once each, oldest first.
    static std::vector<std::string> Problems();
    // Empties the queue, the held notices and the memory of what reached stderr (for tests).
    static void Clear();
};

// One screen's view of the channel: each notice shows for a few seconds from when this view
// first saw it, the newest first, with held notices ahead of them. Cheap when nothing changed.
class NoticeView
{
public:
    explicit NoticeView(double _seconds = 5.0, size_t _maxLines = 3);

    // What to draw at _now (seconds on any clock that only goes forward).
    std::vector<std::string> Lines(double _now);
    // The kind of the newest line Lines returned last, for colouring; Info when none.
    NoticeKind newestKind() const { return newest; }

private:
    double seconds;
    size_t maxLines;
    std::uint64_t seen = 0;
    std::deque<std::pair<double, Notice>> showing; // first seen at, oldest first
    NoticeKind newest = NoticeKind::Info;
};

} // namespace engine
