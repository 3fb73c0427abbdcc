#pragma once

// The layout pass of a tree: content size fitters (children first), then layout groups
// (parents first). Canvases run it every frame; call it after building a menu to read
// positions at once. Cost: linear in the tree.

namespace engine
{
class GameObject;
}

namespace engine::ui
{

class LayoutRebuilder
{
public:
    static void Rebuild(GameObject& _root);
};

} // namespace engine::ui
