#pragma once

// The screen-space 2D draw lists that the UI fills each frame. The renderer draws every
// registered list over the 3D scene, in ascending sortOrder (registration order among equals),
// batch by batch in the order they were added. Positions are in drawable pixels with the
// origin at the bottom-left corner of the screen (see Screen). Lists are owned by their
// filler; registration does not take ownership, and a list leaves the registry when it ends.

#include "engine/base/CurrentInstance.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine
{

struct OverlayVertex
{
    Vector2 position; // pixels, origin bottom-left
    Vector2 uv;       // texture coordinates, (0, 0) bottom-left
    Color color;      // multiplies the texture
};

struct OverlayBatch
{
    std::shared_ptr<Texture> texture;       // null = plain white
    Vector4 clip{0.0f, 0.0f, -1.0f, -1.0f}; // x, y, width, height in pixels; width < 0 = no clip
    std::vector<OverlayVertex> vertices;
    std::vector<std::uint32_t> indices; // triangles, into this batch's vertices
};

class OverlayList
{
public:
    int sortOrder = 0;

    // Empties the list but keeps its batches' memory for the next frame's fill.
    void Clear();
    // Corners in order bottom-left, bottom-right, top-right, top-left. Joins the last batch
    // when texture and clip are the same, else starts a new one. Cost: constant.
    void AddQuad(const Vector2 _corners[4], const Vector2 _uvs[4], const Color& _color,
                 const std::shared_ptr<Texture>& _texture, const Vector4& _clip);
    // The same with one colour per corner.
    void AddQuad(const Vector2 _corners[4], const Vector2 _uvs[4], const Color _colors[4],
                 const std::shared_ptr<Texture>& _texture, const Vector4& _clip);
    // An axis-aligned rectangle (x, y = bottom-left corner) with the whole texture.
    void AddRect(const Vector4& _rect, const Color& _color,
                 const std::shared_ptr<Texture>& _texture = nullptr,
                 const Vector4& _clip = Vector4(0.0f, 0.0f, -1.0f, -1.0f));

    std::span<const OverlayBatch> batches() const { return {batchList.data(), usedBatches}; }
    bool empty() const { return usedBatches == 0; }

private:
    OverlayBatch& BatchFor(const std::shared_ptr<Texture>& _texture, const Vector4& _clip);

    friend void RegisterOverlay(OverlayList& _list);
    friend void UnregisterOverlay(OverlayList& _list);

    std::vector<OverlayBatch> batchList; // the first usedBatches are this frame's
    size_t usedBatches = 0;
    CurrentInstance<OverlayList> registration; // joined while registered; a copy is not
};

// The renderer draws every registered list each frame. Registering twice is ignored.
// Cost: registering is constant, unregistering linear in the registered lists.
void RegisterOverlay(OverlayList& _list);
void UnregisterOverlay(OverlayList& _list);
// Registered lists in drawing order.
std::vector<const OverlayList*> RegisteredOverlays();

} // namespace engine
