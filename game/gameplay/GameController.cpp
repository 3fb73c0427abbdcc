#include "game/gameplay/GameController.h"

// Skeleton: bodies come with the component.

namespace jetwash
{

engine::Handle<GameController> GameController::instance;

void GameController::Awake()
{
}
void GameController::Start()
{
}
void GameController::Update()
{
}
void GameController::LateUpdate()
{
}
void GameController::OnDestroy()
{
}
void GameController::OnApplicationPause(bool /*_paused*/)
{
}
void GameController::OnApplicationQuit()
{
}
void GameController::OnCompleteStartCutScene()
{
}
void GameController::OnLevelComplete()
{
}
void GameController::OnCompleteEndCutScene()
{
}
void GameController::SetRewardTenPercent()
{
}
void GameController::CheckNextSceneCanLoad()
{
}
void GameController::LoadScene(int /*_sceneIndex*/)
{
}
void GameController::ToggleSitStand()
{
}
void GameController::ChangePlayerGun(int /*_gunIndex*/, bool /*_isWaterParticleEnable*/)
{
}
void GameController::EnablePlayerGun()
{
}
void GameController::CheckNozleCanRotate()
{
}
void GameController::CheckCurrentGunCanRemoveDirt()
{
}
void GameController::ObjectCleaned(int /*_objID*/)
{
}
void GameController::SaveGameData()
{
}
void GameController::DeleteLevelData()
{
}
engine::GameObject* GameController::GetCurrentGunParticle() const
{
    return nullptr;
}
int GameController::GetSelectedGunStainLevel() const
{
    return 0;
}
int GameController::GetSelectedGunIndex() const
{
    return 0;
}
void GameController::HidePreviousGun()
{
}
void GameController::ShowPlayer(bool /*_res*/)
{
}
void GameController::ShowInterstitialAd()
{
}
float GameController::SmoothDamp(float /*_current*/, float /*_target*/, float& /*_velocity*/,
                                 float /*_smoothTime*/, float /*_deltaTime*/)
{
    return 0;
}
engine::Routine GameController::InitializeGame()
{
    co_return;
}
GameData GameController::LoadGameData()
{
    return {};
}
void GameController::SpawnPlayer()
{
}
void GameController::CheckCutSceneCanPlay()
{
}
void GameController::GetNextLevelIndex()
{
}
void GameController::CheckForAd()
{
}
void GameController::StepSitStandTransition()
{
}
std::string GameController::LevelDirectory() const
{
    return {};
}
std::string GameController::LevelItem() const
{
    return {};
}

} // namespace jetwash
