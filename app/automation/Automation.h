#pragma once

// The game's automation flags, --script and --autoplay, turned into the input driver the
// runner calls each frame. Planning happens before anything opens, so a script that does not
// parse stops start-up with its file and line (exit status 2); the driver is made once the
// world and its scenes exist.

#include "InputDriver.h"
#include "InputScript.h"

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace engine
{
class Renderer;
class World;
} // namespace engine

namespace jetwash
{

struct GameContent;
struct Options;

struct AutomationPlan
{
    std::optional<InputScript> script;
    bool autoplay = false;
    std::string error; // set when start-up must stop, with kExitUsage
};

AutomationPlan PlanAutomation(const Options& _options);

// The driver for the plan, or none when neither flag was given. The world, the renderer and
// the content must outlive it.
std::unique_ptr<InputDriver> StartAutomation(AutomationPlan _plan, const Options& _options,
                                             engine::World& _world, engine::Renderer& _renderer,
                                             const GameContent& _content, std::ostream& _out,
                                             std::ostream& _err);

} // namespace jetwash
