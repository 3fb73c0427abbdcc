#include "game/scenes/LevelPictureMaker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/time/FramePacing.h"
#include "game/ui/menu/MenuController.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace jetwash
{

namespace
{
// How often the frame loop looks for finished work while it would otherwise rest.
constexpr double kPollSeconds = 0.05;
} // namespace

// What the two threads hand each other; everything but stop and levels is guarded by mutex.
struct LevelPictureMaker::Work
{
    std::mutex mutex;
    std::condition_variable wake; // the worker waits on it
    std::atomic<bool> stop{false};
    std::vector<LevelFile> levels; // the worker's own copies, not changed after Begin
    size_t nextLevel = 0;
    // At most one level's parts wait for the main thread, so a level in play does not pile up
    // the textures of every picture still to draw.
    std::optional<std::pair<size_t, LevelPictureParts>> ready;
    std::deque<std::pair<size_t, engine::Image>> toEncode;
    std::deque<std::pair<size_t, engine::Bytes>> encoded;
};

LevelPictureMaker::LevelPictureMaker() = default;

LevelPictureMaker::~LevelPictureMaker()
{
    StopWorker();
}

void LevelPictureMaker::Begin(engine::Renderer& _renderer, std::vector<LevelPictureJob> _jobs)
{
    if (work)
    {
        return;
    }
    renderer = &_renderer;
    jobs = std::move(_jobs);
    work = std::make_shared<Work>();
    work->levels.reserve(jobs.size());
    for (LevelPictureJob& job : jobs)
    {
        work->levels.push_back(std::move(job.level));
    }
    began = std::chrono::steady_clock::now();
    worker = std::thread([shared = work] { RunWorker(*shared); });
}

void LevelPictureMaker::Update()
{
    if (!work)
    {
        return;
    }
    // A level in play is never held up; its parts wait for the menu.
    const bool mayDraw = static_cast<bool>(MenuController::instance);
    std::deque<std::pair<size_t, engine::Bytes>> encoded;
    std::optional<std::pair<size_t, LevelPictureParts>> parts;
    {
        std::lock_guard lock(work->mutex);
        encoded.swap(work->encoded);
        if (mayDraw && work->ready)
        {
            parts = std::move(work->ready);
            work->ready.reset();
        }
    }
    if (parts)
    {
        work->wake.notify_one(); // on to the next level while this one is drawn
    }
    for (const auto& [job, png] : encoded)
    {
        StoreLevelPicture(jobs[job].use.file, jobs[job].cacheName, png);
        ++finished;
    }
    if (parts)
    {
        const size_t job = parts->first;
        std::optional<engine::Image> image = RenderLevelPicture(*renderer, std::move(parts->second));
        ++drawn;
        if (image)
        {
            ShowLevelPicture(*image, jobs[job].use);
            {
                std::lock_guard lock(work->mutex);
                work->toEncode.emplace_back(job, std::move(*image));
            }
            work->wake.notify_one();
        }
        else
        {
            ++finished;
        }
    }
    if (finished < static_cast<int>(jobs.size()))
    {
        engine::FramePacing::WakeIn(kPollSeconds);
        return;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    engine::Debug::Log("level pictures: " + std::to_string(drawn) + " drawn over the first frames in " +
                       std::to_string(static_cast<int>(seconds * 1000.0)) + " ms");
    StopWorker();
    work.reset();
    engine::Destroy(gameObject());
}

void LevelPictureMaker::OnDestroy()
{
    StopWorker();
}

void LevelPictureMaker::StopWorker()
{
    if (!worker.joinable())
    {
        return;
    }
    {
        std::lock_guard lock(work->mutex);
        work->stop = true;
    }
    work->wake.notify_one();
    worker.join();
}

void LevelPictureMaker::RunWorker(Work& _work)
{
    std::unique_lock lock(_work.mutex);
    for (;;)
    {
        _work.wake.wait(lock,
                        [&_work] {
                            return _work.stop || !_work.toEncode.empty() ||
                                   (!_work.ready && _work.nextLevel < _work.levels.size());
                        });
        if (_work.stop)
        {
            return;
        }
        // Encoding first: a picture on screen is cached the sooner.
        if (!_work.toEncode.empty())
        {
            std::pair<size_t, engine::Image> picture = std::move(_work.toEncode.front());
            _work.toEncode.pop_front();
            lock.unlock();
            engine::Bytes png = engine::EncodePng(picture.second);
            lock.lock();
            _work.encoded.emplace_back(picture.first, std::move(png));
            continue;
        }
        const size_t level = _work.nextLevel++;
        lock.unlock();
        std::optional<LevelPictureParts> parts = MakeLevelPictureParts(_work.levels[level], &_work.stop);
        lock.lock();
        if (!parts)
        {
            return; // stopped
        }
        _work.ready.emplace(level, std::move(*parts));
    }
}

} // namespace jetwash
