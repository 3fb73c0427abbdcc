#pragma once

// The sandbox as a small playground: a capsule body that walks the yard with the keyboard and
// looks around with the mouse while the cursor is locked, a washer nozzle that sprays water
// particles while the left mouse button is held, the crate's dirt clearing where the water
// lands, and a camera fly-through on F that ends with an animation event. It takes over the
// crate from the sandbox's automatic washer once the water first flows.
//
// Built once into the sandbox scene; every part is a component of a scene object and lives
// with the scene. Needs the physics, particle and animation worlds in the frame to move.

namespace engine
{
class GameObject;
class Scene;
} // namespace engine

namespace jetwash::sandbox
{

class SandboxCleaner;

struct PlaygroundOptions
{
    // Automation for screenshots: aim at the crate and spray for this many frames, then stop.
    int sprayFrames = 0;
};

// What the sandbox scene already holds and the playground builds on.
struct PlaygroundParts
{
    engine::GameObject& view;   // the player's camera, with the washer gun below it
    engine::GameObject& nozzle; // the tip of the gun: where the water leaves
    SandboxCleaner& cleaner;    // on the dirty crate: its mask and box size
};

void AddPlayground(engine::Scene& _scene, const PlaygroundParts& _parts, const PlaygroundOptions& _options);

} // namespace jetwash::sandbox
