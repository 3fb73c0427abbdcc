/*
 * Reduces a frame to one 64-bit number by feeding its parts, in a fixed order, into a running
 * hash. FrameSignature() walks the frame from the screen size down to the overlays, and AddItems()
 * and AddMaterial() take the draw lists and materials. Meshes and textures count by address and
 * change counter, not by content, which keeps big data out of the hash. Since addresses take part,
 * signatures can only be compared within one run of the program.
 */
#include "engine/render/FrameSignature.h"

#include "engine/core/Hash.h"
#include "engine/render/RenderSettings.h"

#include <cstring>

namespace engine
{

namespace
{
// FNV-1a over raw bytes: quick, and plenty to tell one frame from the next.
class Hasher
{
public:
    void Bytes(const void* _data, size_t _size) { value = Fnv1a64(_data, _size, value); }
    // Hashes the bytes as they lie in memory. T must be a plain value without padding, or equal
    // values could hash differently; for a pointer it is the address that counts, not what it
    // points to.
    template <class T> void Add(const T& _value) { Bytes(&_value, sizeof(T)); }
    void AddTexture(const Texture* _texture)
    {
        // The address tells one texture from another, the revision tells new pixels in the same
        // one. Null adds a zero revision.
        Bytes(&_texture, sizeof(_texture));
        const std::uint64_t revision = _texture ? _texture->revision() : 0;
        Add(revision);
    }
    // Seed and result in one: each call goes on from the last, so the order of calls is part of
    // the signature.
    std::uint64_t value = kFnv64Basis;
};

void AddMaterial(Hasher& _hash, const Material* _material, float _time)
{
    _hash.Bytes(&_material, sizeof(_material));
    if (!_material)
    {
        // An item without a material still adds its null pointer, so gaining or losing one changes
        // the signature.
        return;
    }
    const Shader* shader = &_material->shader();
    _hash.Bytes(&shader, sizeof(shader));
    if (shader->readsClock())
    {
        _hash.Add(_time); // a highlight's pulse moves with the clock alone
    }
    for (const auto& [name, value] : _material->floatProperties())
    {
        _hash.Add(value);
    }
    for (const auto& [name, value] : _material->colorProperties())
    {
        _hash.Add(value);
    }
    for (const auto& [name, value] : _material->vectorProperties())
    {
        _hash.Add(value);
    }
    for (const auto& [name, texture] : _material->textureProperties())
    {
        _hash.AddTexture(texture.get());
    }
}

void AddItems(Hasher& _hash, const std::vector<DrawItem>& _items, float _time)
{
    // The count marks where a list ends: two opaque items and one transparent must not hash like
    // one and two.
    _hash.Add(_items.size());
    for (const DrawItem& item : _items)
    {
        _hash.Bytes(&item.mesh, sizeof(item.mesh));
        // Catches a mesh edited in place, whose address stays the same.
        _hash.Add(item.mesh ? item.mesh->version() : 0);
        AddMaterial(_hash, item.material, _time);
        _hash.Add(item.model);
        _hash.AddTexture(item.lightmap);
        _hash.Add(item.lightmapScaleOffset);
    }
}
} // namespace

std::uint64_t FrameSignature(const FrameData& _frame)
{
    // The frame's time is not added here but handed down to AddMaterial(); added for every frame,
    // it would make a still scene look new each time.
    Hasher hash;
    hash.Add(_frame.width);
    hash.Add(_frame.height);
    hash.Add(_frame.sun.present);
    hash.Add(_frame.sun.direction);
    hash.Add(_frame.sun.color);
    hash.Add(_frame.sun.intensity);
    // Adds the pointer only, hence the field by field pass below.
    hash.Add(_frame.settings);
    if (const RenderSettingsData* settings = _frame.settings)
    {
        // Changed in place by the lighting switch and live reloads.
        hash.Add(settings->ambientSkyColor);
        hash.Add(settings->ambientGroundColor);
        hash.Add(settings->ambientIntensity);
        hash.Add(settings->fog);
        hash.Add(settings->fogColor);
        hash.Add(settings->fogMode);
        hash.Add(settings->fogDensity);
        hash.Add(settings->fogStartDistance);
        hash.Add(settings->fogEndDistance);
        AddMaterial(hash, settings->skybox.get(), _frame.time);
        hash.Add(settings->lightmaps.size());
        for (const LightmapData& lightmap : settings->lightmaps)
        {
            hash.AddTexture(lightmap.lightmapColor.get());
            hash.AddTexture(lightmap.lightmapDir.get());
        }
    }
    hash.Add(_frame.cameras.size());
    for (const CameraPass& pass : _frame.cameras)
    {
        hash.Add(pass.view);
        hash.Add(pass.projection);
        hash.Add(pass.viewport);
        hash.Add(pass.clear);
        hash.Add(pass.background);
        AddItems(hash, pass.opaque, _frame.time);
        AddItems(hash, pass.transparent, _frame.time);
        for (const ParticleBatch* batch : pass.particles)
        {
            hash.AddTexture(batch->texture.get());
            hash.Add(batch->particles.size());
            if (!batch->particles.empty())
            {
                // The particles lie in one block, so a single call covers them all: count times
                // the size of one.
                hash.Bytes(batch->particles.data(), batch->particles.size() * sizeof(batch->particles[0]));
            }
        }
    }
    hash.Add(_frame.overlays.size());
    for (const OverlayList* list : _frame.overlays)
    {
        // Lists with the same content but another sort order can stack differently on screen.
        hash.Add(list->sortOrder);
        for (const OverlayBatch& batch : list->batches())
        {
            hash.AddTexture(batch.texture.get());
            hash.Add(batch.clip);
            hash.Add(batch.vertices.size());
            if (!batch.vertices.empty())
            {
                hash.Bytes(batch.vertices.data(), batch.vertices.size() * sizeof(OverlayVertex));
            }
            if (!batch.indices.empty())
            {
                hash.Bytes(batch.indices.data(), batch.indices.size() * sizeof(batch.indices[0]));
            }
        }
    }
    return hash.value;
}

} // namespace engine
