/*
 * Saves the renderer's last frame as a PNG and tells the player about it. SaveScreenshot does the
 * work for a given path and logs the cause of a failure. TakeScreenshotInDataDir picks a timed
 * name, calls it and turns the result into a notice.
 */
#include "Screenshot.h"

#include "engine/core/Log.h"
#include "engine/core/Notices.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Png.h"
#include "engine/render/Renderer.h"

#include <ctime>
#include <ostream>

namespace jetwash
{

bool SaveScreenshot(engine::Renderer& _renderer, const std::filesystem::path& _path)
{
    const auto image = _renderer.ReadPixels();
    if (!image)
    {
        engine::Debug::LogError("screenshot: no frame has been drawn");
        return false;
    }
    const engine::Bytes png = engine::EncodePng(*image);
    const engine::FileResult written = engine::WriteFileAtomically(_path, png);
    if (!written.ok)
    {
        engine::Debug::LogError("screenshot: cannot write " + _path.string() + ": " + written.error);
        return false;
    }
    engine::Debug::Log("screenshot: " + _path.string());
    return true;
}

// The name has one-second resolution, so two calls within a second give the same path.
std::filesystem::path ScreenshotInDataDir()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The finished name takes 27 characters and a terminator, well within 64.
    char name[64];
    std::strftime(name, sizeof(name), "jetwash-%Y%m%d-%H%M%S.png", &local);
    return std::filesystem::path(engine::Application::persistentDataPath()) / "screenshots" / name;
}

std::optional<std::filesystem::path> TakeScreenshotInDataDir(engine::Renderer& _renderer, std::ostream& _out)
{
    // Computed once, so the file, the printed line and the notice agree even if the clock ticks
    // over meanwhile.
    const std::filesystem::path path = ScreenshotInDataDir();
    if (!SaveScreenshot(_renderer, path))
    {
        engine::Notices::ReportProblem("the screenshot could not be written to " + path.string());
        return std::nullopt;
    }
    _out << "screenshot: " << path.string() << std::endl;
    engine::Notices::Inform("Screenshot saved to " + path.string());
    return path;
}

} // namespace jetwash
