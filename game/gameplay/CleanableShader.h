#pragma once

// The shader of every cleanable object: the lit surface with grime drawn where its dirt mask
// is green above zero, the pulsing highlight of the dirt that remains and the sheen that
// sweeps over a finished object. Its properties:
//   _DirtMask (texture; none = clean), _DirtColor, _HighlightColor, _SheenColor, and the
//   floats _showDustRemains, _dustRemainTime (0..1), _onDustComplete, _onDustCompleteTimer
// besides the lit shader's _Color, _MainTex, _MainTex_ST and _Glossiness.

#include "engine/render/Shader.h"

namespace jetwash
{

class CleanableShader
{
public:
    static constexpr const char* kName = "Cleanable";

    // Registers the shader on the first call (at start-up); later calls give the same one.
    // Cost: a look-up by name after the first call.
    static const engine::Shader& Get();
};

} // namespace jetwash
