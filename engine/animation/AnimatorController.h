#pragma once

// The state machine an animator runs: named states that each play a clip (or none, for an
// idle state), a default state, and transitions taken when a trigger is set (from one state or
// from any state) or when a state's clip has played to its end. Transitions switch at once,
// without blending. Built once, shared read-only by any number of animators.

#include "engine/animation/AnimationClip.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{

struct AnimatorState
{
    std::string name;
    std::shared_ptr<const AnimationClip> clip; // null: nothing is animated in this state
    float speed = 1.0f;
};

struct AnimatorTransition
{
    int from = -1; // state index; -1 = any state
    int to = 0;
    std::string trigger; // empty: taken when the clip of `from` has ended
};

class AnimatorController
{
public:
    // Returns the new state's index, or -1 when the name is empty or already used. The first
    // state added is the default until SetDefaultState says otherwise.
    int AddState(std::string _name, std::shared_ptr<const AnimationClip> _clip = nullptr,
                 float _speed = 1.0f);
    bool SetDefaultState(const std::string& _name);
    // _from empty = any state. False (and nothing added) when a state is unknown.
    bool AddTriggerTransition(const std::string& _from, const std::string& _to, std::string _trigger);
    // When the clip of _from (not looping) reaches its end, go to _to.
    bool AddEndTransition(const std::string& _from, const std::string& _to);

    int FindState(const std::string& _name) const;
    int defaultState() const { return defaultIndex; }
    const std::vector<AnimatorState>& states() const { return stateList; }
    const std::vector<AnimatorTransition>& transitions() const { return transitionList; }
    bool UsesTrigger(const std::string& _trigger) const;

private:
    std::vector<AnimatorState> stateList;
    std::vector<AnimatorTransition> transitionList;
    int defaultIndex = -1;
};

} // namespace engine
