#pragma once

// Textures for the sandbox, painted in code so that the repository needs no image files.

#include "engine/render/Texture.h"

#include <memory>

namespace jetwash::sandbox
{

std::shared_ptr<engine::Texture> MakePavingTexture();
std::shared_ptr<engine::Texture> MakeGrassTexture();
std::shared_ptr<engine::Texture> MakeBrickTexture();
// Painted panels, one per face cell of a box's layout (3 x 2).
std::shared_ptr<engine::Texture> MakeCrateTexture();
std::shared_ptr<engine::Texture> MakeBarkTexture();
// White, with an alpha that fades out towards a ragged edge: a wet patch on the ground.
std::shared_ptr<engine::Texture> MakeWetPatchTexture();
// Every pixel dirty (green above zero), denser in patches. One byte a pixel.
std::shared_ptr<engine::Texture> MakeDirtMask(int _size);
// Refills a mask like MakeDirtMask and marks it for upload.
void FillDirt(engine::Texture& _mask);

} // namespace jetwash::sandbox
