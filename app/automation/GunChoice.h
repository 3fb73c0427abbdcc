#pragma once

// The autoplayer's choice of gun, as a person makes it: the update-gun hint's offer is taken (an
// owned gun put in hand, else a stronger one bought when the coins suffice, else tried for a
// video), and once a level begins, or after the hint, the strongest owned gun is put in hand when
// the level's dirt needs more than the one in hand. Owns only whether the gun in hand has been
// looked at since; clicks through the fingers it is given, which must outlive it. Cost: a few
// button checks a frame.

#include <string>

namespace engine
{
class World;
}

namespace jetwash
{

class DirtyObject;
class Fingers;
class GameController;

class GunChoice
{
public:
    GunChoice(engine::World& _world, Fingers& _fingers) : world(_world), fingers(_fingers) {}

    // Answers the hint's panel when it shows; true if it clicked.
    bool HandleHint();
    // The gun in hand has been looked at since the level began or the hint was answered.
    bool checked() const { return gunChecked; }
    void Recheck() { gunChecked = false; }
    // Queues the clicks that put the strongest owned gun in hand, if the dirt left needs it.
    void EquipStrongest(const GameController* _level);
    // The gun in hand shifts the object's dirt (any gun does with no level).
    static bool CanClean(const GameController* _level, const DirtyObject& _object);

private:
    int OfferedGunPrice() const; // coins, or -1 when it offers none

    engine::World& world;
    Fingers& fingers;
    bool gunChecked = false;
};

} // namespace jetwash
