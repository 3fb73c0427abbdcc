#pragma once

// A level scene for the cleaning tests: a cleaning manager and dirty objects on quads that
// face the origin (the quad spans x, y in -1..1 at its position, texture coordinates along x
// and y), each with a mask of its own size, fully dirty unless told, and an opaque main texture.
// Tests reach the brush at chosen texels through DirtyObjectTestAccess.

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/gameplay/CleanableShader.h"
#include "game/gameplay/CleaningManager.h"
#include "game/gameplay/DirtyObject.h"

#include "Harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace jetwash
{

struct DirtyObjectTestAccess
{
    static void Brush(DirtyObject& _object, int _x, int _y) { _object.ApplyOvalBrush(_x, _y); }
    static void Pixel(DirtyObject& _object, int _x, int _y) { _object.ApplyBrushPixel(_x, _y); }
    static void AtTextureCoordinate(DirtyObject& _object, const engine::Vector2& _uv)
    {
        _object.UpdateDirtMask(_uv);
    }
    // The end of a strike callback: upload, share, completion, progress.
    static void EndCallback(DirtyObject& _object) { _object.ApplyTextureUpdates(); }
    // The authored mask again, nothing counted as cleaned.
    static void Refill(DirtyObject& _object)
    {
        _object.CreateTexture();
        _object.cleanedPixels = 0;
        _object.cleanedPercentage = 0.0f;
    }
};

struct ObjectSetup
{
    std::string name;
    int maskWidth = 16;
    int maskHeight = 16;
    engine::Vector3 position{0.0f, 0.0f, 5.0f};
    float requiredCleanPercentage = 0.9f;
    int stainLevel = 1;
    int dustRemovePrice = 0;
};

// Both faces, so rays hit it from either side of the quad's plane.
inline std::shared_ptr<engine::MeshData> FacingQuad()
{
    auto mesh = std::make_shared<engine::MeshData>();
    mesh->positions = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    mesh->normals.assign(4, engine::Vector3(0, 0, -1));
    mesh->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh->indices = {0, 2, 1, 0, 3, 2, 0, 1, 2, 0, 2, 3};
    return mesh;
}

inline engine::GameObject& AddDirtyObject(engine::Scene& _scene, const ObjectSetup& _setup)
{
    engine::GameObject& o = _scene.CreateObject(_setup.name);
    o.transform().SetPosition(_setup.position);
    const auto mesh = FacingQuad();
    o.AddComponent<engine::MeshCollider>(mesh);
    o.AddComponent<engine::MeshRenderer>(std::make_shared<engine::Mesh>(*mesh),
                                         std::make_shared<engine::Material>(CleanableShader::Get()));
    auto& dirty = o.AddComponent<DirtyObject>();
    dirty.objectName = _setup.name + " (shown)";
    dirty.requiredCleanPercentage = _setup.requiredCleanPercentage;
    dirty.stainLevel = _setup.stainLevel;
    dirty.dustRemovePrice = _setup.dustRemovePrice;
    dirty.dirtMaskBase =
        std::make_shared<engine::Texture>(_setup.maskWidth, _setup.maskHeight, engine::TextureFormat::R8);
    dirty.dirtMaskBase->Fill(engine::Color{0.0f, 1.0f, 0.0f, 1.0f});
    dirty._mainTexture = std::make_shared<engine::Texture>(_setup.maskWidth, _setup.maskHeight);
    dirty._mainTexture->Fill(engine::Color{0.5f, 0.5f, 0.5f, 1.0f});
    return o;
}

class CleaningFixture : public ::testing::Test
{
protected:
    // Loads a level with a manager and the objects; every object has started once it returns.
    void LoadLevel(const std::vector<ObjectSetup>& _objects,
                   std::function<void(engine::Scene&)> _more = nullptr)
    {
        const int index = ++levels;
        harness.RegisterScene(
            index, "Level" + std::to_string(index),
            [this, _objects, _more](engine::Scene& _scene)
            {
                engine::GameObject& m = _scene.CreateObject("CleaningManager");
                manager = &m.AddComponent<CleaningManager>();
                manager->blackTexture = std::make_shared<engine::Texture>(4, 4, engine::TextureFormat::R8);
                objects.clear();
                for (const ObjectSetup& setup : _objects)
                {
                    objects.push_back(AddDirtyObject(_scene, setup).GetComponent<DirtyObject>());
                }
                if (_more)
                {
                    _more(_scene);
                }
            });
        harness.LoadScene(index);
    }

    DirtyObject& object(size_t _i) { return *objects.at(_i); }

    // Texels of the object's working mask that are clean.
    static int CleanTexels(const DirtyObject& _object)
    {
        int clean = 0;
        for (int y = 0; y < _object.templateDirtMask->height(); ++y)
        {
            for (int x = 0; x < _object.templateDirtMask->width(); ++x)
            {
                clean += _object.IsDirtAt(x, y) ? 0 : 1;
            }
        }
        return clean;
    }

    testing_support::Harness harness;
    CleaningManager* manager = nullptr;
    std::vector<DirtyObject*> objects;
    int levels = 0;
};

} // namespace jetwash
