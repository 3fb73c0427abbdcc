/*
 * Turns the options into a plan, then the plan into the driver. PlanAutomation rejects flag
 * combinations that do not go together, tries the recording path and parses the script, leaving at
 * the first problem with the error set. StartAutomation takes the plan over and builds a
 * ScriptPlayer, an Autoplayer or nothing.
 */
#include "Automation.h"

#include "Autoplayer.h"
#include "FrameTrace.h"
#include "Options.h"
#include "ScriptPlayer.h"

#include "engine/platform/FileStream.h"

namespace jetwash
{

AutomationPlan PlanAutomation(const Options& _options)
{
    AutomationPlan plan;
    plan.autoplay = _options.autoplay;
    if (!_options.script.empty() && _options.autoplay)
    {
        plan.error = "--script and --autoplay cannot be used together";
        return plan;
    }
    if (!_options.record.empty())
    {
        if (!_options.autoplay)
        {
            plan.error = "--record needs --autoplay";
            return plan;
        }
        // The opened result lives only for this check, so an unwritable path stops start-up here;
        // the path itself reaches the Autoplayer through StartAutomation.
        if (const engine::OpenedStream opened = engine::OpenFileStream(_options.record); !opened.stream)
        {
            plan.error = "cannot write the recording: " + opened.error;
            return plan;
        }
    }
    if (_options.script.empty())
    {
        return plan;
    }
    ParsedScript parsed = LoadInputScript(_options.script);
    if (!parsed.script)
    {
        plan.error = parsed.error;
        return plan;
    }
    plan.script = std::move(parsed.script);
    return plan;
}

std::unique_ptr<InputDriver> StartAutomation(AutomationPlan _plan, const Options& _options,
                                             engine::World& _world, engine::Renderer& _renderer,
                                             const GameContent& _content, std::ostream& _out,
                                             std::ostream& _err)
{
    std::unique_ptr<InputDriver> driver;
    // A plan from PlanAutomation never holds a script together with autoplay, since that pair is
    // refused there.
    if (_plan.script)
    {
        driver = std::make_unique<ScriptPlayer>(std::move(*_plan.script), _world, _renderer,
                                                _options.headless, _err);
    }
    else if (_plan.autoplay)
    {
        AutoplayOptions autoplay;
        // An empty level option means that no level was asked for, so play has to begin at the
        // home screen.
        autoplay.fromHome = _options.level.empty();
        autoplay.recordTo = _options.record;
        driver = std::make_unique<Autoplayer>(autoplay, _world, _content, _out, _err);
    }
    if (driver)
    {
        driver->Keep(FrameTrace::FromEnvironment(_world));
    }
    return driver;
}

} // namespace jetwash
