#include "NoticeLine.h"

#include "game/ui/Palette.h"
#include "game/ui/WidgetKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/ServiceOverlay.h"
#include "engine/time/Time.h"
#include "engine/ui/UiFactory.h"

#include <string>

namespace jetwash
{

namespace
{
using namespace engine;
using namespace engine::ui;
using namespace jetwash::kit;
using namespace jetwash::palette;
using Image = engine::ui::Image;

constexpr Color kBar{0.03f, 0.05f, 0.09f, 0.90f};
// Above even the consent dialog and the advert cards: a problem with the saves must be seen.
constexpr int kAboveEverything = engine::services::ServiceOverlay::kSortingOrder + 1;
// Centred at the top, between the corner cards HUDs keep there, two lines of type high.
constexpr float kBarWidth = 960.0f;
constexpr float kBarHeight = 84.0f;
constexpr float kBarGap = 12.0f;
constexpr float kFirstBarTop = -24.0f;
// Problems are written for stderr, after "jetwash: "; on screen they open a sentence.
std::string Sentence(std::string _text)
{
    if (!_text.empty() && _text[0] >= 'a' && _text[0] <= 'z')
    {
        _text[0] = static_cast<char>(_text[0] - 'a' + 'A');
    }
    return _text;
}
} // namespace

void NoticeLine::Update()
{
    std::vector<std::string> lines = view.Lines(Time::unscaledTime());
    if (lines == shown)
    {
        return;
    }
    shown = std::move(lines);
    for (size_t i = 0; i < bars.size() && i < texts.size(); ++i)
    {
        const bool used = i < shown.size();
        texts[i]->SetText(used ? Sentence(shown[i]) : std::string());
        bars[i]->SetActive(used);
    }
}

NoticeLine& BuildNoticeLine(Scene& _scene)
{
    Canvas& canvas = UiFactory::CreateCanvas(_scene, "NoticeCanvas", kAboveEverything);
    NoticeLine& line = canvas.gameObject().AddComponent<NoticeLine>();
    for (size_t i = 0; i < NoticeLine::kBars; ++i)
    {
        Image& bar =
            UiFactory::CreateImage(canvas.gameObject(), "Notice" + std::to_string(i), Rounded(24.0f), kBar);
        bar.raycastTarget = false;
        const float y = kFirstBarTop - static_cast<float>(i) * (kBarHeight + kBarGap);
        bar.rectTransform()->Set({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, y},
                                 {kBarWidth, kBarHeight});
        Text& text = UiFactory::CreateText(bar.gameObject(), "Text", "", 30);
        text.SetColor(kWhite);
        text.resizeTextForBestFit = true;
        text.resizeTextMinSize = 16;
        UiFactory::Stretch(*text.rectTransform(), RectOffset{28.0f, 28.0f, 8.0f, 8.0f});
        bar.gameObject().SetActive(false);
        line.bars.push_back(&bar.gameObject());
        line.texts.push_back(&text);
    }
    return line;
}

} // namespace jetwash
