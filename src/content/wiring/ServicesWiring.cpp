#include <functional>
#include <string>

#include "content/wiring/Wiring.h"
#include "engine/sdk/DailyRewards.h"
#include "engine/ui/Button.h"
#include "game/services/AdsManager.h"
#include "game/services/IntegrationDailyRewards.h"
#include "game/services/VantorSetup.h"

namespace busway::content {

using namespace engine;

namespace {
// Fills the function of every button under root bound to `op`, hidden ones included.
void Bind(GameObject* root, const std::string& op, std::function<void()> fn) {
    for (Button* b : root->GetComponentsInChildren<Button>(true))
        for (auto& l : b->onClick.listeners)
            if (l.name == op) l.fn = fn;
}

AdsManager* Ads() { return AdsManager::Instance.get(); }

void BindAdButtons(GameObject* root) {
    // Operations with no caller in the game's code, for buttons a scene may carry.
    const std::pair<const char*, void (AdsManager::*)()> ops[] = {
        {"AdsManager.ShowInterstitial", &AdsManager::ShowInterstitial},
        {"AdsManager.ShowRewardedInterstitial", &AdsManager::ShowRewardedInterstitial},
        {"AdsManager.ShowTopBanner", &AdsManager::ShowTopBanner},
        {"AdsManager.ShowTopLeftBanner", &AdsManager::ShowTopLeftBanner},
        {"AdsManager.ShowTopRightBanner", &AdsManager::ShowTopRightBanner},
        {"AdsManager.ShowBottomBanner", &AdsManager::ShowBottomBanner},
        {"AdsManager.ShowBottomLeftBanner", &AdsManager::ShowBottomLeftBanner},
        {"AdsManager.ShowBottomRightBanner", &AdsManager::ShowBottomRightBanner},
        {"AdsManager.HideTopBanner", &AdsManager::HideTopBanner},
        {"AdsManager.HideTopLeftBanner", &AdsManager::HideTopLeftBanner},
        {"AdsManager.HideTopRightBanner", &AdsManager::HideTopRightBanner},
        {"AdsManager.BottomBanner", &AdsManager::BottomBanner},
        {"AdsManager.BottomLeftBanner", &AdsManager::BottomLeftBanner},
        {"AdsManager.BottomRightBanner", &AdsManager::BottomRightBanner},
        {"AdsManager.HideMediumRectBanner", &AdsManager::HideMediumRectBanner},
        {"AdsManager.GiveOrvixReward", &AdsManager::GiveOrvixReward},
    };
    for (auto& [name, method] : ops)
        Bind(root, name, [method] {
            if (AdsManager* a = Ads()) (a->*method)();
        });
    for (int p = 0; p <= 5; ++p)
        Bind(root, "AdsManager.ShowMediumRectBanner(" + std::to_string(p) + ")", [p] {
            if (AdsManager* a = Ads()) a->ShowMediumRectBanner(p);
        });
}
}  // namespace

void WireServices() {
    // Every scene brings a copy; the first one made stays for the whole run.
    GameObject* ads = GameObject::Create("AdsManager");
    ads->AddComponent<AdsManager>();

    GameObject::Create("VantorSetup")->AddComponent<VantorSetup>();

    const std::string& scene = SceneManager::GetActiveScene().name;
    bool mainMenu = scene == "MainMenu";
    if (mainMenu) GameObject::Create("IntegrationDailyRewards")->AddComponent<IntegrationDailyRewards>();
    sdk::DailyRewards::Instance().ShowButton(mainMenu);

    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) BindAdButtons(root);
}

}  // namespace busway::content
