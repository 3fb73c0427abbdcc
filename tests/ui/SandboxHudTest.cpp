// The sandbox HUD driven like a player would: buttons pressed by object name with touches,
// the progress read-outs following the crate, a click on every press, and the nozzle list.

#include "sandbox/SandboxHud.h"
#include "sandbox/SandboxCleaner.h"
#include "sandbox/SandboxTextures.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/gameplay/CleanableShader.h"

#include "UiFixture.h"

namespace ui_test
{
namespace
{

using jetwash::sandbox::SandboxCleaner;
using jetwash::sandbox::SandboxHud;

class SandboxHudTest : public UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        GameObject& crate = scene().CreateObject("DirtyCrate");
        auto material = std::make_shared<Material>(jetwash::CleanableShader::Get());
        crate.AddComponent<MeshRenderer>(std::make_shared<Mesh>(Primitives::Box(Vector3(1.0f)), "Crate"),
                                         material);
        cleaner = &crate.AddComponent<SandboxCleaner>();
        cleaner->mask = jetwash::sandbox::MakeDirtMask(64);
        hud = &jetwash::sandbox::BuildSandboxHud(scene(), *cleaner);
        Frame();
    }

    // The centre of a named object on screen.
    Vector2 At(const char* _name)
    {
        GameObject* object = hud->gameObject().FindDeep(_name);
        EXPECT_NE(object, nullptr) << _name;
        return object ? object->GetComponent<RectTransform>()->screenRect().center() : Vector2(-1.0f);
    }
    Material& crateMaterial() { return cleaner->GetComponent<MeshRenderer>()->material(); }

    SandboxCleaner* cleaner = nullptr;
    SandboxHud* hud = nullptr;
};

// One sweep brushes 3 faces of 8 rows at 10 frames a row, then holds the crate clean for 3 s.
TEST_F(SandboxHudTest, TheBarAndTheCounterFollowTheWash)
{
    EXPECT_EQ(hud->progressFill->fillAmount(), 0.0f);
    EXPECT_EQ(hud->percentText->text(), "0%");
    EXPECT_EQ(hud->detailText->text(), "Washing the crate\u2026");

    Frame(60); // a quarter of the sweep
    EXPECT_GT(hud->progressFill->fillAmount(), 0.0f);
    EXPECT_LT(hud->progressFill->fillAmount(), 1.0f);
    EXPECT_NE(hud->percentText->text(), "0%");
    EXPECT_NE(hud->percentText->text(), "100%");

    Frame(200); // the sweep is over, the hold is not
    EXPECT_EQ(hud->progressFill->fillAmount(), 1.0f);
    EXPECT_EQ(hud->percentText->text(), "100%");
    EXPECT_EQ(hud->detailText->text(), "Washed clean 1 time");
}

TEST_F(SandboxHudTest, TheActionButtonsStartTheHighlightAndTheSheenWithAClick)
{
    Tap(At("HighlightButton"));
    EXPECT_EQ(crateMaterial().GetFloat("_showDustRemains"), 1.0f);
    EXPECT_EQ(hud->pressCount(), 1);
    EXPECT_TRUE(hud->sound->isPlaying()) << "the click sounds";

    Tap(At("SheenButton"));
    EXPECT_EQ(crateMaterial().GetFloat("_onDustComplete"), 1.0f);
    EXPECT_EQ(hud->pressCount(), 2);
}

TEST_F(SandboxHudTest, TheNozzleListScrollsAndItsEntriesCanBeChosen)
{
    Tap(At("Nozzle0"));
    EXPECT_EQ(hud->selectedNozzle(), 0);
    EXPECT_EQ(hud->pressCount(), 1);

    // A drag up the list shows the later entries and chooses nothing.
    auto* content = hud->gameObject().FindDeep("Content")->GetComponent<RectTransform>();
    const Vector2 from = At("Nozzle1");
    Finger(0, TouchPhase::Began, from);
    Frame();
    for (int step = 1; step <= 6; ++step)
    {
        Finger(0, TouchPhase::Moved, from + Vector2(0.0f, 40.0f * static_cast<float>(step)));
        Frame();
    }
    Finger(0, TouchPhase::Ended, from + Vector2(0.0f, 240.0f));
    Frame(30);
    EXPECT_GT(content->anchoredPosition().y, 100.0f);
    EXPECT_EQ(hud->selectedNozzle(), 0);
    EXPECT_EQ(hud->pressCount(), 1);
}

} // namespace
} // namespace ui_test
