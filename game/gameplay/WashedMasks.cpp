/*
 * Carries part-washed masks between a level's objects and a file named after its state item.
 * Saving gathers the clean texels of each qualifying object and hands the encoded bytes to
 * SerializationManager. Restoring reads and decodes the file, then matches entries to unfinished
 * objects by scene-object name. Each entry succeeds or fails alone, and a failure is logged and
 * leaves the rest to go on.
 */
#include "game/gameplay/WashedMasks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "game/core/SerializationManager.h"
#include "game/gameplay/CleaningManager.h"
#include "game/gameplay/DirtyObject.h"
#include "game/gameplay/WashedMaskFile.h"

#include <map>
#include <set>

namespace jetwash
{

namespace
{
// Every object of a level (at most 32) at the largest mask side, stored as bits, fits well.
constexpr size_t kMaxFileBytes = 8u << 20;

void Drop(const std::string& _file, const std::string& _why)
{
    engine::Debug::LogWarning("washed masks " + _file + ": " + _why + "; a fresh mask instead");
}

// When two objects share a name, emplace keeps the first in the manager's order and the later one
// gets no mask. The pointers are not owned and serve only during the restore.
std::map<std::string, DirtyObject*> PartWashedByName(CleaningManager& _manager)
{
    std::map<std::string, DirtyObject*> objects;
    for (const auto& handle : _manager.dirtyObjects)
    {
        if (DirtyObject* object = handle.get(); object && !object->isCompleted && object->templateDirtMask)
        {
            objects.emplace(object->gameObject().name(), object);
        }
    }
    return objects;
}

// Puts the entry on its object when it fits; false, with the reason logged, when not.
bool Restore(const std::string& _file, const WashedMaskEntry& _entry, DirtyObject& _object)
{
    // The mask can be dereferenced because PartWashedByName leaves out objects that have none.
    const engine::Texture& mask = *_object.templateDirtMask;
    // Compared before expanding, so no flags are allocated for a mask that could not be used.
    if (_entry.width != mask.width() || _entry.height != mask.height())
    {
        Drop(_file, _entry.name + " was saved with a " + std::to_string(_entry.width) + "x" +
                        std::to_string(_entry.height) + " mask, it is " + std::to_string(mask.width()) + "x" +
                        std::to_string(mask.height()) + " now");
        return false;
    }
    const std::optional<std::vector<std::uint8_t>> clean = ExpandWashedMask(_entry);
    if (!clean || !_object.RestoreCleanTexels(*clean))
    {
        Drop(_file, _entry.name + ": its texels are damaged");
        return false;
    }
    return true;
}
} // namespace

// Saving, restoring and deleting all build the name here, so they agree on the file: "level" gives
// "level.masks".
std::string WashedMasksItem(const std::string& _stateItem)
{
    return _stateItem + ".masks";
}

engine::FileResult SaveWashedMasks(const std::string& _directory, const std::string& _stateItem,
                                   const CleaningManager& _manager)
{
    std::vector<WashedMask> masks;
    for (const auto& handle : _manager.dirtyObjects)
    {
        const DirtyObject* object = handle.get();
        if (!object || object->isCompleted || object->cleanedPixels <= 0 || !object->templateDirtMask)
        {
            continue; // a fresh or black mask needs nothing saved
        }
        masks.push_back({object->gameObject().name(), object->templateDirtMask->width(),
                         object->templateDirtMask->height(), object->CleanTexels()});
    }
    // Reached even when no mask was gathered; the list then encodes to a bare header with a count
    // of zero, so the save describes the present state rather than an earlier one.
    return SerializationManager::SaveAsset(_directory, WashedMasksItem(_stateItem), EncodeWashedMasks(masks));
}

int RestoreWashedMasks(const std::string& _directory, const std::string& _stateItem,
                       CleaningManager& _manager)
{
    const std::string item = WashedMasksItem(_stateItem);
    const std::optional<std::filesystem::path> path = SerializationManager::ItemPath(_directory, item);
    if (!path)
    {
        return 0;
    }
    const std::string file = path->string();
    // The size limit bounds what is read into memory before any of it is decoded.
    const engine::ReadResult read = engine::ReadRegularFile(*path, kMaxFileBytes);
    if (read.status == engine::ReadStatus::Missing)
    {
        return 0; // saved before masks were kept, or nothing was part-washed
    }
    if (!read.ok())
    {
        Drop(file, read.status == engine::ReadStatus::TooLarge
                       ? "larger than " + std::to_string(kMaxFileBytes) + " bytes"
                       : "cannot be read (" + read.error + ")");
        return 0;
    }
    const DecodedWashedMasks decoded = DecodeWashedMasks(read.bytes);
    // Problems do not end the restore, as the entries that decoded well are still listed beside
    // them.
    for (const std::string& problem : decoded.problems)
    {
        Drop(file, problem);
    }
    std::map<std::string, DirtyObject*> objects = PartWashedByName(_manager);
    std::set<std::string> seen;
    int restored = 0;
    for (const WashedMaskEntry& entry : decoded.entries)
    {
        // The name is marked as seen before the entry is tried, so a second entry is passed over
        // even when the first turns out not to fit.
        if (!seen.insert(entry.name).second)
        {
            Drop(file, entry.name + " is saved twice; the first is used");
            continue;
        }
        const auto it = objects.find(entry.name);
        // Also reached when the object exists but is already complete or has no mask, since the
        // map leaves those out. It is logged as plain information, not as a warning.
        if (it == objects.end())
        {
            engine::Debug::Log("washed masks " + file + ": " + entry.name +
                               " is not a part-washed object of the level now; skipped");
            continue;
        }
        // Only masks really put back are counted, so the result can be lower than the number of
        // entries.
        restored += Restore(file, entry, *it->second) ? 1 : 0;
    }
    return restored;
}

void DeleteWashedMasks(const std::string& _directory, const std::string& _stateItem)
{
    SerializationManager::DeleteFileInDirectory(_directory, WashedMasksItem(_stateItem));
}

} // namespace jetwash
