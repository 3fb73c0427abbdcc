/*
 * Runs the shop: builds a card for each package, switches between categories and grants a reward
 * after a watched advert. Start-up fills the strips a frame after it is requested. A tap on a card
 * stores its index and asks for a rewarded video; the success callback then finds the package from
 * the stored category and index and passes its amount to the game manager. Categories, strips,
 * buttons and panels are matched by their position in parallel lists. Missing scene references are
 * skipped, and messages go through the overlay.
 */
#include "game/ui/shop/ShopManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Shown.h"
#include "engine/scene/Singleton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsMediationManager.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/ui/overlay/CommonUI.h"

namespace jetwash
{

engine::Handle<ShopManager> ShopManager::instance;

namespace
{
constexpr engine::Color kSelectedText{0.0f, 0.0f, 0.0f, 1.0f};
constexpr engine::Color kUnselectedText{0.79f, 0.8f, 0.8f, 1.0f};

engine::ui::Text* TextOf(engine::GameObject* _object)
{
    return _object ? _object->GetComponent<engine::ui::Text>() : nullptr;
}

// Goes two levels down by child position. A missing holder or child gives null, so callers can
// skip the text.
engine::ui::Text* FirstChildText(engine::GameObject& _card, int _holder, int _child)
{
    engine::GameObject* holder = _card.child(_holder);
    return TextOf(holder ? holder->child(_child) : nullptr);
}

// Gives null for a negative or too large index, so a list shorter than the number of categories
// leaves out a widget instead of reading past its end.
template <class T> T* At(const std::vector<engine::Handle<T>>& _list, int _index)
{
    return _index >= 0 && static_cast<size_t>(_index) < _list.size()
               ? _list[static_cast<size_t>(_index)].get()
               : nullptr;
}

void ShowResponse(const std::string& _heading, const std::string& _message)
{
    if (CommonUI::instance)
    {
        CommonUI::instance->ShowInAppResponsePanel(_heading, _message);
    }
}

void HideResponse()
{
    if (CommonUI::instance)
    {
        CommonUI::instance->HideInAppResponsePanel();
    }
}
} // namespace

void ShopManager::Awake()
{
    engine::ClaimSingleton(instance, *this);
}

void ShopManager::OnDestroy()
{
    // A duplicate that is destroyed must not clear the handle to the surviving shop, so only the
    // current holder resets it.
    if (instance.get() == this)
    {
        instance = {};
    }
}

void ShopManager::InitializedShopManager()
{
    StartCoroutine(InitializeShopManager());
}

// Meant to run once: nothing clears the strips first, so another run would add a second set of
// cards.
engine::Routine ShopManager::InitializeShopManager()
{
    co_await engine::NextFrame{};
    for (size_t k = 0; k < shopCategories.size(); ++k)
    {
        // The category number k picks the data, the strip and the layout alike, so those lists
        // must keep the same order. A category without a strip is logged and skipped, and the rest
        // are still built.
        engine::GameObject* strip = At(shopCategoriesContent, static_cast<int>(k));
        if (!strip)
        {
            engine::Debug::LogError("the shop has no strip for category " + std::to_string(k));
            continue;
        }
        std::vector<ShopPackage>& packages = shopCategories[k].shopPackages;
        for (size_t i = 0; i < packages.size(); ++i)
        {
            BuildCard(packages[i], *strip, static_cast<int>(k), static_cast<int>(i));
        }
        engine::ui::HorizontalLayoutGroup* layout = At(shopContentHorizontalLayout, static_cast<int>(k));
        if (engine::ui::RectTransform* rect = strip->GetComponent<engine::ui::RectTransform>())
        {
            // The strip is sized to its content, counting one spacing per card. For example,
            // padding 20 + 20, spacing 10, card width 300 and 4 packages give 40 + 310 * 4 = 1280.
            // Without a layout group both padding and spacing count as 0.
            const float padding = layout ? layout->padding.left + layout->padding.right : 0.0f;
            const float spacing = layout ? layout->spacing : 0.0f;
            rect->SetSizeWithCurrentAnchors(engine::ui::Axis::Horizontal,
                                            padding + (spacing + shopContentPrefabWidth) *
                                                          static_cast<float>(packages.size()));
        }
    }
}

// Fills a copy of the prefab by child position: 0 holds the heading, 1 is the picture, 2 holds the
// amount and 4 is the badge. Reordering the prefab's children would send the texts to the wrong
// places or drop them. A package with several rewards skips this and keeps what the prefab shows.
void ShopManager::BuildCard(ShopPackage& _package, engine::GameObject& _strip, int _category, int _index)
{
    engine::GameObject& card = shopContentPrefab.Instantiate(_strip.scene(), &_strip.transform(), false);
    card.SetName("SelectedPackageBtn" + std::to_string(_category) + "_" + std::to_string(_index));
    if (!_package.isMultipleReward)
    {
        const bool tickets = _package.isTicketPackage();
        const std::string amount =
            std::to_string(tickets ? _package.iapPkgTicketsQuantity : _package.iapPkgCoinsQuantity);
        if (engine::GameObject* badge = card.child(4))
        {
            badge->SetActive(true);
            if (engine::ui::Text* text = TextOf(badge->child(1)))
            {
                text->SetText(tickets ? "FREE TICKETS" : "FREE COINS");
            }
        }
        if (engine::ui::Text* heading = FirstChildText(card, 0, 0))
        {
            heading->SetText(_package.pkgHeadingName);
        }
        if (engine::GameObject* picture = card.child(1))
        {
            if (engine::ui::Image* image = picture->GetComponent<engine::ui::Image>())
            {
                image->SetSprite(tickets ? centerTicketSprite : centerCoinSprite);
            }
        }
        if (engine::ui::Text* text = FirstChildText(card, 2, 0))
        {
            // A package of 500 coins reads "GET 500 COINS".
            text->SetText("GET " + amount + (tickets ? " TICKETS" : " COINS"));
        }
    }
    _package.iapUIBtnReference = engine::Handle<engine::GameObject>(&card);
    if (engine::ui::Button* button = card.GetComponent<engine::ui::Button>())
    {
        // Only the position within the category is bound to the button; the category is taken from
        // categorySelected when the reward is looked up.
        button->onClick.AddListener([this, _index] { SelectedPackageBtn(_index); });
    }
}

void ShopManager::OnEnableShopPanel(bool _enable)
{
    engine::SetShown(shopCamera, _enable);
    engine::SetShown(topBarShopPanel, _enable);
    if (shopCanvas)
    {
        shopCanvas->SetEnabled(_enable);
    }
    // The totals are read again at each opening, as they may have changed while the shop was
    // hidden. Closing also takes down any response message and its pending hides.
    if (_enable)
    {
        SetCoinTxtInTopBtn();
        SetTicketTextInInTopBtn();
    }
    else
    {
        HideResponse();
    }
}

void ShopManager::SetCoinTxtInTopBtn()
{
    if (coinTxtInShopPanel && GameManager::instance)
    {
        coinTxtInShopPanel->SetText(std::to_string(GameManager::instance->GetCoins()));
    }
}

void ShopManager::SetTicketTextInInTopBtn()
{
    if (ticketTxtInShopPanel && GameManager::instance)
    {
        ticketTxtInShopPanel->SetText(std::to_string(GameManager::instance->GetTickets()));
    }
}

// The player's way in, with the click sound; ShowSelectedCategoryContent does the same switch
// silently.
void ShopManager::CategorySelected(int _index)
{
    if (AudioManager::instance)
    {
        AudioManager::instance->ButtonAudioPlay();
    }
    ShowSelectedCategoryContent(_index);
}

void ShopManager::ShowSelectedCategoryContent(int _index)
{
    // Stored without a range check; SelectedPackage tests it before use.
    categorySelected = _index;
    if (engine::GameObject* strip = At(shopCategoriesContent, _index))
    {
        if (engine::ui::RectTransform* rect = strip->GetComponent<engine::ui::RectTransform>())
        {
            // Puts the strip back at its start, so a category does not reopen scrolled to where it
            // was left.
            rect->SetAnchoredPosition({0.0f, 0.0f});
        }
    }
    // Goes through all the categories, not just the new one, because the one shown before has to
    // be switched off too. An index outside the range leaves every button and panel unselected.
    for (int k = 0; k < kShopCategoryCount; ++k)
    {
        const bool selected = k == _index;
        if (engine::GameObject* button = At(shopCategoiesBtn, k))
        {
            if (engine::ui::Image* image = button->GetComponent<engine::ui::Image>())
            {
                image->SetSprite(selected ? selectionActiveBtnSprite : selectionInActiveBtnSprite);
            }
            if (engine::ui::Text* text = TextOf(button->child(0)))
            {
                text->SetColor(selected ? kSelectedText : kUnselectedText);
            }
        }
        if (engine::GameObject* panel = At(shopCategoriesPanel, k))
        {
            panel->SetActive(selected);
        }
    }
}

void ShopManager::SelectedPackageBtn(int _index)
{
    // Stored before the advert is requested, since the success callback carries only a message and
    // reads the selection from here.
    selectedPackageIndex = _index;
    if (AudioManager::instance)
    {
        AudioManager::instance->ButtonAudioPlay();
    }
    engine::Debug::Log("User selected this package: " + std::to_string(_index));
    ShowResponse("AD LOADING", "Please Wait While We Load Your Ad.");
    // The shop outlives scene loads, but the continuations may come after a quit began.
    const engine::Handle<ShopManager> self(this);
    RewardedVieoResponse success = [self](const std::string& _msg)
    {
        if (self)
        {
            self->AddRewardAfterRV(_msg);
        }
    };
    RewardedVieoResponse failure = [self](const std::string& _msg)
    {
        if (self)
        {
            self->OnFailureOnRV(_msg);
        }
    };
    if (!AdsMediationManager::instance)
    {
        // With no adverts manager the failure path is called directly, so the player gets the same
        // message and the same event is sent as for a failed advert.
        failure("Ad Not Available!");
        return;
    }
    AdsMediationManager::instance->ShowRewardedVideo(std::move(success), std::move(failure));
}

// Looks the package up afresh on each call and gives null when either index is out of range: index
// 3 in a category of 3 packages is null, as the last valid one is 2.
ShopPackage* ShopManager::SelectedPackage()
{
    if (categorySelected < 0 || static_cast<size_t>(categorySelected) >= shopCategories.size())
    {
        return nullptr;
    }
    std::vector<ShopPackage>& packages = shopCategories[static_cast<size_t>(categorySelected)].shopPackages;
    if (selectedPackageIndex < 0 || static_cast<size_t>(selectedPackageIndex) >= packages.size())
    {
        return nullptr;
    }
    return &packages[static_cast<size_t>(selectedPackageIndex)];
}

void ShopManager::AddRewardAfterRV(const std::string& /*_msg*/)
{
    // Cancels the hide started with the loading message. If the advert ended 1.5 s after the tap,
    // that timer would otherwise close the new message after half a second.
    HideResponse();
    ShopPackage* package = SelectedPackage();
    if (!package || !GameManager::instance)
    {
        // The player switched to a category without this card while the advert ran.
        engine::Debug::LogWarning("the watched advert's package is not on show; nothing granted");
        return;
    }
    ShowResponse("AD WATCHED", "Your Ad Has Been Successfully Watched, And Your Reward is ADDED");
    // One kind of reward is granted per advert, and the matching total is redrawn after the game
    // manager has been updated, since the text is read back from it.
    if (package->isTicketPackage())
    {
        GameManager::instance->SetTickets(package->iapPkgTicketsQuantity);
        SetTicketTextInInTopBtn();
        GameManager::instance->SendFirebaseEvent("rvShopTicketsAdded");
    }
    else
    {
        GameManager::instance->SetCoins(package->iapPkgCoinsQuantity);
        SetCoinTxtInTopBtn();
        GameManager::instance->SendFirebaseEvent("rvShopCoinsAdded");
    }
}

// The reason passed in is not used: each failure shows the same text. The earlier message is
// hidden first so that its timer cannot cut this one short.
void ShopManager::OnFailureOnRV(const std::string& /*_msg*/)
{
    HideResponse();
    ShowResponse("AD FAILED TO LOAD",
                 "It Seems The Ad Could Not Load Or Play Properly. This Might Be Due To A Network Issue.");
    if (GameManager::instance)
    {
        GameManager::instance->SendFirebaseEvent("rvShopLoadFail");
    }
}

// Enables only the canvas on the shop's own object; the camera, the top bar and the totals are
// left as they are, unlike in OnEnableShopPanel.
void ShopManager::OnPressRv()
{
    if (engine::ui::Canvas* canvas = gameObject().GetComponent<engine::ui::Canvas>())
    {
        canvas->SetEnabled(true);
    }
}

} // namespace jetwash
