/*
 * Builds the state machine's two tables, states and transitions, and looks things up in them.
 * Transitions store state indices rather than names, so both states must be added before a
 * transition can join them. States are only ever appended, which keeps stored indices valid.
 */
#include "engine/animation/AnimatorController.h"

#include <cmath>

namespace engine
{

int AnimatorController::AddState(std::string _name, std::shared_ptr<const AnimationClip> _clip, float _speed)
{
    // Names must be unique because FindState returns the first match, so a second state of that
    // name could never be reached.
    if (_name.empty() || FindState(_name) >= 0)
    {
        return -1;
    }
    // A speed that is NaN or infinite becomes 1; zero and negative speeds are kept as given.
    stateList.push_back(
        AnimatorState{std::move(_name), std::move(_clip), std::isfinite(_speed) ? _speed : 1.0f});
    const int index = static_cast<int>(stateList.size()) - 1;
    if (defaultIndex < 0)
    {
        defaultIndex = index;
    }
    return index;
}

bool AnimatorController::SetDefaultState(const std::string& _name)
{
    const int index = FindState(_name);
    if (index < 0)
    {
        return false;
    }
    defaultIndex = index;
    return true;
}

bool AnimatorController::AddTriggerTransition(const std::string& _from, const std::string& _to,
                                              std::string _trigger)
{
    // Here -1 means either "any state" or "not found", so the check below tells them apart by
    // whether _from is empty.
    const int from = _from.empty() ? -1 : FindState(_from);
    const int to = FindState(_to);
    // An empty trigger is refused because a stored transition without one counts as an end
    // transition.
    if ((!_from.empty() && from < 0) || to < 0 || _trigger.empty())
    {
        return false;
    }
    transitionList.push_back(AnimatorTransition{from, to, std::move(_trigger)});
    return true;
}

bool AnimatorController::AddEndTransition(const std::string& _from, const std::string& _to)
{
    const int from = FindState(_from);
    const int to = FindState(_to);
    if (from < 0 || to < 0)
    {
        return false;
    }
    transitionList.push_back(AnimatorTransition{from, to, {}});
    return true;
}

int AnimatorController::FindState(const std::string& _name) const
{
    for (size_t i = 0; i < stateList.size(); ++i)
    {
        if (stateList[i].name == _name)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool AnimatorController::UsesTrigger(const std::string& _trigger) const
{
    for (const AnimatorTransition& t : transitionList)
    {
        if (t.trigger == _trigger)
        {
            return true;
        }
    }
    return false;
}

} // namespace engine
