/*
 * Runs a state machine of clips on one object. Advance picks the state, moves the clip time,
 * collects the events passed, writes the pose, follows an end transition and delivers the events
 * last. State changes go through EnterState, which also binds the clip's curves to objects; the
 * bindings match the curve lists index by index, and ApplyPose relies on that. SetController only
 * resets, so the next Advance enters the default state. OnEnable joins the current AnimationWorld,
 * and Detach leaves it.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationReceivers.h"
#include "engine/animation/AnimationWorld.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
// currentStateName returns a reference, so the empty name has to outlive the call.
const std::string kNoState;

// An empty path means the root itself; a path that is not found gives null, which callers must
// expect.
GameObject* ResolvePath(GameObject& _root, const std::string& _path)
{
    return _path.empty() ? &_root : _root.Find(_path);
}
} // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> _controller)
    : controllerRef(std::move(_controller))
{
}

Animator::~Animator()
{
    // The world keeps plain pointers to its animators, so this one must leave the list before its
    // memory goes.
    Detach();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> _controller)
{
    controllerRef = std::move(_controller);
    // The index, bindings and triggers belong to the old controller. With -1 the next Advance
    // starts at the default state; a trigger set before this call is lost.
    stateIndex = -1;
    time = 0.0f;
    freshState = true;
    triggers.clear();
    transformTargets.clear();
    floatTargets.clear();
}

void Animator::SetTrigger(const std::string& _name)
{
    // Each name is held once, so setting a trigger twice before it is used causes one transition,
    // not two.
    if (IsTriggerSet(_name))
    {
        return;
    }
    // A trigger that no transition uses is still stored; the warning only helps to find misspelt
    // names.
    if (controllerRef && !controllerRef->UsesTrigger(_name))
    {
        Debug::LogWarning("Animator on '" + gameObject().name() + "': no transition uses trigger '" + _name +
                          "'");
    }
    triggers.push_back(_name);
}

void Animator::ResetTrigger(const std::string& _name)
{
    std::erase(triggers, _name);
}

bool Animator::IsTriggerSet(const std::string& _name) const
{
    return std::find(triggers.begin(), triggers.end(), _name) != triggers.end();
}

// The jump binds the new state's targets at once, but the pose is written by the next Advance. Set
// triggers are kept, so that same Advance may leave the state again.
bool Animator::Play(const std::string& _state, float _normalizedTime)
{
    const int index = controllerRef ? controllerRef->FindState(_state) : -1;
    if (index < 0)
    {
        return false;
    }
    const AnimatorState& state = controllerRef->states()[static_cast<size_t>(index)];
    const float length = state.clip ? state.clip->length() : 0.0f;
    // A fraction that is not finite counts as 0, others are clamped. With a clip of 2 seconds,
    // 0.25 enters at 0.5 seconds.
    const float fraction = std::isfinite(_normalizedTime) ? std::clamp(_normalizedTime, 0.0f, 1.0f) : 0.0f;
    EnterState(index, fraction * length);
    return true;
}

const std::string& Animator::currentStateName() const
{
    if (!controllerRef || stateIndex < 0)
    {
        return kNoState;
    }
    return controllerRef->states()[static_cast<size_t>(stateIndex)].name;
}

float Animator::normalizedTime() const
{
    if (!controllerRef || stateIndex < 0)
    {
        return 0.0f;
    }
    const AnimatorState& state = controllerRef->states()[static_cast<size_t>(stateIndex)];
    const float length = state.clip ? state.clip->length() : 0.0f;
    // A state without a clip, or with one of length 0, reports 0 instead of dividing by zero.
    return length > 0.0f ? time / length : 0.0f;
}

bool Animator::hasClipEnded() const
{
    if (!controllerRef || stateIndex < 0)
    {
        return false;
    }
    const AnimatorState& state = controllerRef->states()[static_cast<size_t>(stateIndex)];
    // A state without a clip never ends, so no end transition leaves it. A looping clip of length
    // 0 does count as ended, since it cannot wrap.
    return state.clip && !(state.clip->loop && state.clip->length() > 0.0f) && time >= state.clip->length();
}

// _index must be a valid state of the current controller, because BindTargets uses it unchecked.
void Animator::EnterState(int _index, float _time)
{
    stateIndex = _index;
    time = _time;
    freshState = true;
    BindTargets();
}

// Paths are looked up once per state entry, not per frame. An object added or renamed later is
// therefore not picked up until a state is entered again.
void Animator::BindTargets()
{
    transformTargets.clear();
    floatTargets.clear();
    const AnimationClip* clip = controllerRef->states()[static_cast<size_t>(stateIndex)].clip.get();
    if (!clip)
    {
        return;
    }
    for (const TransformCurves& curves : clip->transformCurves())
    {
        GameObject* target = ResolvePath(gameObject(), curves.path);
        if (!target)
        {
            Debug::LogWarning("Clip '" + clip->name() + "': no object '" + curves.path + "' below '" +
                              gameObject().name() + "'");
        }
        // Pushed even when null, so that entry i still belongs to curve i.
        transformTargets.emplace_back(target);
    }
    for (const FloatCurve& curve : clip->floatCurves())
    {
        floatTargets.emplace_back(ResolvePath(gameObject(), curve.path));
    }
}

void Animator::Advance(float _deltaTime)
{
    if (!controllerRef || controllerRef->states().empty())
    {
        return;
    }
    const std::vector<AnimatorState>& states = controllerRef->states();
    if (stateIndex < 0)
    {
        if (controllerRef->defaultState() < 0)
        {
            return;
        }
        EnterState(controllerRef->defaultState(), 0.0f);
    }

    // At most one trigger transition per step, the first that matches in the controller's order.
    for (const AnimatorTransition& t : controllerRef->transitions())
    {
        // An empty trigger marks an end transition, which is handled after the pose. A transition
        // from any state also matches its own target, and then restarts that state at time 0.
        if (!t.trigger.empty() && (t.from < 0 || t.from == stateIndex) && IsTriggerSet(t.trigger))
        {
            // Uses the trigger up, so it cannot switch again in the next step.
            ResetTrigger(t.trigger);
            EnterState(t.to, 0.0f);
            break;
        }
    }

    // Keeps the clip alive through the event calls below, whatever they do to this animator.
    const std::shared_ptr<const AnimationClip> clip = states[static_cast<size_t>(stateIndex)].clip;
    firedEvents.clear();
    if (clip)
    {
        const float length = clip->length();
        const float rate = speed * states[static_cast<size_t>(stateIndex)].speed;
        // The two speeds multiply: 0.1 seconds at speeds 2 and 0.5 moves the clip by 0.1. A
        // product that is not finite becomes 0, which keeps NaN out of time.
        const float step = std::isfinite(_deltaTime * rate) ? _deltaTime * rate : 0.0f;
        const float from = time;
        if (clip->loop && length > 0.0f)
        {
            float to = from + step;
            if (to >= length)
            {
                // A wrap is collected in two parts. With length 1, from 0.9 and step 0.3, this
                // takes the events after 0.9 up to 1.0, then time becomes 0.2 and the next call
                // takes 0 to 0.2, with 0 included.
                CollectEvents(*clip, from, length, freshState);
                to = std::fmod(to, length);
                CollectEvents(*clip, 0.0f, to, true);
            }
            else if (to >= 0.0f)
            {
                // A small backward step also lands here, but its range is empty because the end
                // lies before the start.
                CollectEvents(*clip, from, to, freshState);
            }
            else
            {
                // Playing backwards wraps too, but fires no events.
                to = std::fmod(to, length) + length;
            }
            // Adding length to a negative remainder can give exactly length, as when to is -1 and
            // length is 1; that is the start of the loop.
            time = to < length ? to : 0.0f;
        }
        else
        {
            time = std::clamp(from + step, 0.0f, length);
            // A clip resting at its end has time equal to from, so its last event does not fire
            // again each frame.
            if (time > from || freshState)
            {
                CollectEvents(*clip, from, time, freshState);
            }
        }
        // Cleared before the end transition below, because EnterState sets it again for the new
        // state.
        freshState = false;
        ApplyPose(*clip);

        // The ended clip's last pose is already written. The next state starts at 0 and shows its
        // own pose on the next Advance; time left over from this step is dropped.
        if (hasClipEnded())
        {
            for (const AnimatorTransition& t : controllerRef->transitions())
            {
                if (t.trigger.empty() && t.from == stateIndex)
                {
                    EnterState(t.to, 0.0f);
                    break;
                }
            }
        }
    }
    // Comes last because handlers may call Play or SetController. After an end transition they
    // already see the new state, though the events are from the clip that ended.
    DeliverEvents(clip.get());
}

// The start is left out unless _inclusive is set. An event at 0.5 fires in the step that ends at
// 0.5, and not again in the step that starts there.
void Animator::CollectEvents(const AnimationClip& _clip, float _from, float _to, bool _inclusive)
{
    for (const AnimationEvent& e : _clip.events())
    {
        const bool after = _inclusive ? e.time >= _from : e.time > _from;
        if (after && e.time <= _to)
        {
            firedEvents.push_back(e.functionName);
        }
    }
}

void Animator::ApplyPose(const AnimationClip& _clip)
{
    const std::vector<TransformCurves>& curves = _clip.transformCurves();
    for (size_t i = 0; i < curves.size() && i < transformTargets.size(); ++i)
    {
        GameObject* target = transformTargets[i].get();
        if (!target)
        {
            continue;
        }
        Transform& t = target->transform();
        // A part without keys is left as it is on the object, not overwritten with a default.
        if (!curves[i].position.empty())
        {
            t.SetLocalPosition(curves[i].position.Sample(time));
        }
        if (!curves[i].rotation.empty())
        {
            t.SetLocalRotation(curves[i].rotation.Sample(time));
        }
        if (!curves[i].scale.empty())
        {
            t.SetLocalScale(curves[i].scale.Sample(time));
        }
    }
    const std::vector<FloatCurve>& floats = _clip.floatCurves();
    // The check against floatTargets also ends the loop when a receiver empties that list, as
    // SetController does.
    for (size_t i = 0; i < floats.size() && i < floatTargets.size(); ++i)
    {
        GameObject* target = floatTargets[i].get();
        if (!target || floats[i].track.empty())
        {
            continue;
        }
        const float value = floats[i].track.Sample(time);
        for (const auto& component : target->components())
        {
            auto* receiver = dynamic_cast<AnimatedPropertyReceiver*>(component.get());
            if (receiver && component->isActiveAndEnabled())
            {
                receiver->OnAnimatedFloat(floats[i].property, value);
            }
        }
    }
}

void Animator::DeliverEvents(const AnimationClip* _clip)
{
    if (firedEvents.empty())
    {
        return;
    }
    // Handlers may add or remove behaviours, or fire more events through this animator.
    const std::vector<std::string> names = std::move(firedEvents);
    // A moved-from vector has unspecified contents, so it is emptied explicitly before handlers
    // run.
    firedEvents.clear();
    GameObject& self = gameObject();
    // Gathered once before the first call: a behaviour added by a handler gets none of these
    // events.
    std::vector<Handle<Behaviour>> receivers;
    for (const auto& component : self.components())
    {
        if (dynamic_cast<AnimationEventReceiver*>(component.get()))
        {
            receivers.emplace_back(component.get());
        }
    }
    // All receivers get one event before the next event is sent. Each is checked again just before
    // its call, since an earlier handler may have disabled or removed it.
    for (const std::string& name : names)
    {
        bool delivered = false;
        for (const Handle<Behaviour>& handle : receivers)
        {
            Behaviour* behaviour = handle.get();
            if (behaviour && behaviour->isActiveAndEnabled())
            {
                dynamic_cast<AnimationEventReceiver*>(behaviour)->OnAnimationEvent(name);
                delivered = true;
            }
        }
        if (!delivered)
        {
            Debug::LogWarning("Animation event '" + name + "' of clip '" +
                              (_clip ? _clip->name() : std::string()) + "' has no receiver on '" +
                              self.name() + "'");
        }
    }
}

// Without a live AnimationWorld the animator does not register.
void Animator::OnEnable()
{
    if (AnimationWorld* current = AnimationWorld::Current())
    {
        current->Register(*this);
    }
}

void Animator::OnDisable()
{
    Detach();
}

void Animator::OnDestroy()
{
    Detach();
}

// Reached from disabling, destruction and the destructor, so it must accept an animator that has
// no world.
void Animator::Detach()
{
    if (world)
    {
        world->Unregister(*this);
    }
}

} // namespace engine
