/*
 * Keeps one process-wide channel of queued notices, held texts and reported problems, and turns it
 * into display lines. Writers work under the channel's mutex and give each queued notice a rising
 * serial. A NoticeView asks for serials above the last it saw, stamps the arrivals with its
 * caller's clock and drops them when they expire. Reading removes nothing from the queue, so
 * several views can follow it independently.
 */
#include "engine/core/Notices.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <mutex>
#include <set>

namespace engine
{

namespace
{
struct Channel
{
    std::mutex mutex;
    std::uint64_t lastSerial = 0;
    std::deque<Notice> queue;
    std::vector<std::pair<std::string, std::string>> held;
    std::set<std::string> reported;
    std::vector<std::string> problems;
};

Channel& TheChannel()
{
    static Channel channel;
    return channel;
}

// Caller holds the lock.
void Queue(Channel& _channel, NoticeKind _kind, std::string_view _text)
{
    _channel.queue.push_back(Notice{++_channel.lastSerial, _kind, std::string(_text)});
    while (_channel.queue.size() > Notices::kKept)
    {
        _channel.queue.pop_front();
    }
}
} // namespace

void Notices::ReportProblem(std::string_view _text)
{
    Channel& channel = TheChannel();
    bool first = false;
    {
        std::lock_guard lock(channel.mutex);
        // emplace yields true only for a text not yet in the set; the set answers that question,
        // while problems keeps the order of reporting.
        first = channel.reported.emplace(_text).second;
        if (first)
        {
            channel.problems.emplace_back(_text);
        }
        Queue(channel, NoticeKind::Problem, _text);
    }
    // Printing happens after the channel's lock is released, so a log sink that reads notices does
    // not wait on a mutex its own thread holds.
    if (first)
    {
        Debug::Report(LogLevel::Error, _text);
    }
}

void Notices::Inform(std::string_view _text)
{
    Channel& channel = TheChannel();
    std::lock_guard lock(channel.mutex);
    Queue(channel, NoticeKind::Info, _text);
}

void Notices::Hold(std::string_view _key, std::string_view _text)
{
    Channel& channel = TheChannel();
    std::lock_guard lock(channel.mutex);
    for (auto& [key, text] : channel.held)
    {
        if (key == _key)
        {
            text = _text;
            return;
        }
    }
    channel.held.emplace_back(_key, _text);
}

void Notices::Release(std::string_view _key)
{
    Channel& channel = TheChannel();
    std::lock_guard lock(channel.mutex);
    std::erase_if(channel.held, [_key](const auto& _entry) { return _entry.first == _key; });
}

std::vector<Notice> Notices::Since(std::uint64_t _afterSerial)
{
    Channel& channel = TheChannel();
    std::lock_guard lock(channel.mutex);
    std::vector<Notice> newer;
    for (const Notice& notice : channel.queue)
    {
        if (notice.serial > _afterSerial)
        {
            newer.push_back(notice);
        }
    }
    return newer;
}

std::vector<std::string> Notices::Held()
{
    Channel& channel = TheChannel();
    std::lock_guard lock(channel.mutex);
    std::vector<std::string> texts;
    for (const auto& entry : channel.held)
    {
        texts.push_back(entry.second);
    }
    return texts;
}

std::vector<std::string> Notices::Problems()
{
    Channel& channel = TheChannel();
    std::lock_guard lock(channel.mutex);
    return channel.problems;
}

void Notices::Clear()
{
    Channel& channel = TheChannel();
    std::lock_guard lock(channel.mutex);
    // lastSerial keeps its value: restarting it at 0 would make existing views skip new notices
    // until the serials passed what they had seen.
    channel.queue.clear();
    channel.held.clear();
    channel.reported.clear();
    channel.problems.clear();
}

NoticeView::NoticeView(double _seconds, size_t _maxLines) : seconds(_seconds), maxLines(_maxLines)
{
}

std::vector<std::string> NoticeView::Lines(double _now)
{
    for (Notice& notice : Notices::Since(seen))
    {
        seen = notice.serial;
        showing.emplace_back(_now, std::move(notice));
    }
    // Arrival times do not decrease from front to back, so checking the front suffices; with
    // seconds at 5, a notice first seen at 10 goes at 15.
    while (!showing.empty() && (showing.front().first + seconds <= _now || showing.size() > maxLines))
    {
        showing.pop_front();
    }
    std::vector<std::string> lines = Notices::Held();
    newest = showing.empty() ? NoticeKind::Info : showing.back().second.kind;
    // Held texts are not cut to maxLines, they only use up room: with a limit of 3 and two held,
    // one queued line fits.
    for (auto it = showing.rbegin(); it != showing.rend() && lines.size() < maxLines; ++it)
    {
        lines.push_back(it->second.text);
    }
    return lines;
}

} // namespace engine
