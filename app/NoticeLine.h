#pragma once

// The app's notice line: the newest notices of the engine's channel (problems with saved data,
// a picture taken, the game paused) on dark rounded bars across the top of the screen, over
// whatever scene is showing. It lives in the persistent scene, so scene loads keep it; headless
// runs keep it too, as UI without pixels. The scene owns every object it makes.

#include "engine/core/Behaviour.h"
#include "engine/core/Notices.h"

#include <vector>

namespace engine
{
class GameObject;
class Scene;
namespace ui
{
class Text;
}
} // namespace engine

namespace jetwash
{

class NoticeLine : public engine::Behaviour
{
public:
    static constexpr size_t kBars = 3;
    static constexpr double kSeconds = 5.0;

    std::vector<engine::GameObject*> bars; // top one first; hidden while it has nothing to say
    std::vector<engine::ui::Text*> texts;

    // Before the canvas lays itself out and draws in LateUpdate; a notice reported later in a
    // frame shows from the next one. Cost: a lock and a copy of the held notices; the bars
    // change only when the lines do.
    void Update() override;

private:
    engine::NoticeView view{kSeconds, kBars};
    std::vector<std::string> shown;
};

// Builds the line's canvas (drawn above every other) in _scene, normally the persistent one.
NoticeLine& BuildNoticeLine(engine::Scene& _scene);

} // namespace jetwash
