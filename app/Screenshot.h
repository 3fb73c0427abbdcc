#pragma once

// Writing the last drawn frame as a PNG: --screenshot on exit, F12 into the data directory.

#include <filesystem>
#include <iosfwd>
#include <optional>

namespace engine
{
class Renderer;
}

namespace jetwash
{

// Reads back the last frame and replaces _path with it. Logs and returns false when no frame
// has been drawn or the file cannot be written.
bool SaveScreenshot(engine::Renderer& _renderer, const std::filesystem::path& _path);

// "<data dir>/screenshots/jetwash-YYYYMMDD-HHMMSS.png", in local time.
std::filesystem::path ScreenshotInDataDir();

// F12: saves the last frame into the data directory and says where, as a line on _out and a
// notice on screen; a failure is a problem notice. Returns the picture's path, or none.
std::optional<std::filesystem::path> TakeScreenshotInDataDir(engine::Renderer& _renderer, std::ostream& _out);

} // namespace jetwash
