/*
 * Writes the state of each frame as text: registered with the world as a system, it puts down the
 * touches in ProcessInput and the rest in EndOfFrame. Both skip a field whose source does not
 * exist at that moment, so the layout of a line varies with the scene. Without a writable file the
 * output goes nowhere.
 */
#include "FrameTrace.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/FileStream.h"
#include "engine/render/Camera.h"
#include "engine/services/Services.h"
#include "game/core/GameManager.h"
#include "game/gameplay/CleaningManager.h"
#include "game/gameplay/DirtyObject.h"
#include "game/gameplay/GameController.h"
#include "game/input/FirstPersonController.h"

#include <cstdio>
#include <cstdlib>

namespace jetwash
{

namespace
{
// The %a format gives the value exactly, where a rounded decimal could hide a small difference. A
// float widens to double without loss, so the same function serves for both.
std::string Hex(double _v)
{
    char text[40];
    std::snprintf(text, sizeof text, "%a", _v);
    return text;
}
std::string Hex(const engine::Vector3& _v)
{
    return Hex(_v.x) + "," + Hex(_v.y) + "," + Hex(_v.z);
}
} // namespace

FrameTrace::FrameTrace(engine::World& _world, const std::string& _file)
    : world(_world), file(engine::OpenFileStream(_file).stream)
{
    // A stream built on a null buffer is in a failed state and drops what is written to it.
    // Setting the file's buffer also clears that state; with no file it stays, and the writing
    // methods need no check of their own.
    if (file)
    {
        out.rdbuf(file->rdbuf());
    }
    world.AddSystem(*this);
}

// The world holds a reference to this system, so the trace takes itself off before it goes; the
// world must outlive it.
FrameTrace::~FrameTrace()
{
    world.RemoveSystem(*this);
}

std::unique_ptr<FrameTrace> FrameTrace::FromEnvironment(engine::World& _world)
{
    const char* file = std::getenv("JETWASH_FRAME_TRACE");
    return file && *file ? std::make_unique<FrameTrace>(_world, file) : nullptr;
}

void FrameTrace::ProcessInput()
{
    out << "in " << engine::Time::frameCount() << " touches " << engine::Input::touchCount();
    for (int i = 0; i < engine::Input::touchCount(); ++i)
    {
        const engine::Touch t = engine::Input::GetTouch(i);
        out << " [" << t.fingerId << " " << static_cast<int>(t.phase) << " " << Hex(t.position.x) << ","
            << Hex(t.position.y) << "]";
    }
    if (engine::services::Services* all = engine::services::Services::Current())
    {
        out << " pending " << all->mainThread().pendingCount();
    }
    out << "\n";
}

void FrameTrace::EndOfFrame()
{
    const engine::TimeState& time = world.time();
    out << time.frameCount << " t " << Hex(time.time) << " r " << Hex(time.realtimeSinceStartup) << " s "
        << time.timeScale << " scene " << world.scenes().activeScene().name();
    if (FirstPersonController* body = FirstPersonController::instance.get())
    {
        out << " body " << Hex(body->transform().position());
    }
    if (engine::Camera* camera = engine::Camera::main())
    {
        out << " cam " << Hex(camera->transform().position()) << " look "
            << Hex(camera->transform().eulerAngles());
    }
    if (const GameManager* game = GameManager::instance.get())
    {
        out << " coins " << game->GetCoins() << " tickets " << game->GetTickets() << " gun "
            << game->GetCurrentGunIndex();
    }
    if (const GameController* level = GameController::instance.get())
    {
        out << " hand " << level->GetSelectedGunIndex();
    }
    if (CleaningManager* cleaning = CleaningManager::instance.get())
    {
        out << " progress " << cleaning->overallProgress() << " clean";
        for (const auto& object : cleaning->dirtyObjects)
        {
            // An object that is gone is written as -1, so that the numbers after it keep their
            // places in the line.
            out << " " << (object ? object->cleanedPixels : -1);
        }
    }
    out << "\n";
}

} // namespace jetwash
