#pragma once

// The shop screen of the main menu: a row of category buttons, one scrolling strip of package
// cards per category, and the player's coins and tickets in its top bar. Each card grants its
// coins or tickets once the player has watched a rewarded video. Lives on the shop canvas's
// object, which survives every scene load; a copy brought by a reloaded menu scene removes
// itself. The cards are built once per run (InitializedShopManager) and live as long as the
// manager. Every field but the ones marked as kept by the code is a designer reference into
// the shop's own tree (not owned). Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/scene/Prefab.h"
#include "engine/time/Routine.h"
#include "engine/ui/Sprite.h"
#include "game/content/ShopData.h"

#include <string>
#include <vector>

namespace engine
{
class GameObject;
}

namespace engine::ui
{
class Canvas;
class HorizontalLayoutGroup;
class Text;
} // namespace engine::ui

namespace jetwash
{

class ShopManager : public engine::Behaviour
{
public:
    static engine::Handle<ShopManager> instance;

    engine::Handle<engine::GameObject> shopCamera;
    engine::Handle<engine::GameObject> topBarShopPanel;
    engine::Handle<engine::ui::Canvas> shopCanvas;
    engine::Handle<engine::ui::Text> coinTxtInShopPanel;
    engine::Handle<engine::ui::Text> ticketTxtInShopPanel;
    std::vector<engine::Handle<engine::GameObject>> shopCategoriesContent; // one strip per category
    std::vector<engine::Handle<engine::ui::HorizontalLayoutGroup>> shopContentHorizontalLayout;
    // The card: 0 heading holder (child 0 text), 1 centre picture, 2 amount holder (child 0
    // text), 3 an area left inactive, 4 the free badge (inactive; child 1 text). Has a Button.
    engine::Prefab shopContentPrefab;
    float shopContentPrefabWidth = 0.0f; // the template's rectangle width, for the strip widths
    engine::ui::SpriteRef centerCoinSprite;
    engine::ui::SpriteRef centerTicketSprite;
    std::vector<ShopCategories> shopCategories;
    std::vector<engine::Handle<engine::GameObject>> shopCategoiesBtn; // image, first child a text
    std::vector<engine::Handle<engine::GameObject>> shopCategoriesPanel;
    engine::ui::SpriteRef selectionActiveBtnSprite;
    engine::ui::SpriteRef selectionInActiveBtnSprite;

    // Kept by the code.
    int categorySelected = 0;
    int selectedPackageIndex = -1;

    void Awake() override;
    void OnDestroy() override;

    // Starts building the cards (one frame later); the game manager calls it once a run.
    void InitializedShopManager();
    void OnEnableShopPanel(bool _enable);
    void SetCoinTxtInTopBtn();
    void SetTicketTextInInTopBtn();
    // Bound to the category buttons.
    void CategorySelected(int _index);
    void ShowSelectedCategoryContent(int _index);
    // The rewarded video's continuations; the message is not used.
    void AddRewardAfterRV(const std::string& _msg);
    void OnFailureOnRV(const std::string& _msg);
    void OnPressRv();

private:
    engine::Routine InitializeShopManager();
    void BuildCard(ShopPackage& _package, engine::GameObject& _strip, int _category, int _index);
    void SelectedPackageBtn(int _index);
    // The package the continuations reward: the selected one of the category on show now.
    ShopPackage* SelectedPackage();
};

} // namespace jetwash
