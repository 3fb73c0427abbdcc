#pragma once

// Draws the level pictures the cache did not have over the frames after start-up, so that a
// first run shows the game at once and each picture appears on its sprites when it is ready.
// A worker thread owned by the maker makes each level's meshes and textures and encodes the
// finished pictures as PNG; the main thread, in Update and one picture a frame at most, puts the
// parts in a picture scene, draws and reads it back, shows it and caches it. It draws only while
// a main menu is up, so a level in play never waits on a picture. The maker removes its object
// once every picture is shown and cached; destroying it earlier stops the worker after the piece
// it is on, and the pictures not cached yet are drawn again next run.

#include "engine/core/Behaviour.h"
#include "game/scenes/LevelPictures.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace engine
{
class Renderer;
}

namespace jetwash
{

// One picture to draw: where it goes, its cache name, and its level read from the file (handed
// to the worker by Begin).
struct LevelPictureJob
{
    LevelPictureUse use;
    std::string cacheName;
    LevelFile level;
};

class LevelPictureMaker : public engine::Behaviour
{
public:
    LevelPictureMaker();
    ~LevelPictureMaker() override;

    // Starts the worker on the jobs, drawn in their order. Once; the renderer must outlive the
    // maker.
    void Begin(engine::Renderer& _renderer, std::vector<LevelPictureJob> _jobs);
    // Pictures not shown yet.
    int remaining() const { return static_cast<int>(jobs.size()) - drawn; }

    // Caches what the worker encoded, and draws the next picture when its parts are ready.
    void Update() override;
    void OnDestroy() override;

private:
    struct Work;
    static void RunWorker(Work& _work);
    void StopWorker();

    engine::Renderer* renderer = nullptr;
    std::vector<LevelPictureJob> jobs;
    std::shared_ptr<Work> work;
    std::thread worker;
    int drawn = 0;    // jobs taken off the worker and drawn (or failed to draw)
    int finished = 0; // jobs cached, or that will not be
    std::chrono::steady_clock::time_point began;
};

} // namespace jetwash
