#pragma once

// The ears of the scene. Sound is heard while at least one listener is active and enabled;
// with none, sources go on playing (positions advance, loops loop) but nothing is heard.
// Sounds are not placed in space: every source plays at its own volume. A listener also
// passes the app's pause on to the audio engine, so sound stops while the app is away.

#include "engine/core/Behaviour.h"

namespace engine
{

class AudioListener final : public Behaviour
{
public:
    // Listeners active and enabled right now, in every scene.
    static int enabledCount();

    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool _paused) override;
};

} // namespace engine
