#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace engine::sdk {

// The local ad network: ads load after a latency with a fill rate (settings), and show on a top
// canvas that survives scene loads. Every answer arrives on the main thread.

enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5 };
enum class AdSize { Banner, MediumRectangle, AdaptiveFullWidth };
enum class AppState { Foreground, Background };
enum class ScreenOrientation { Landscape, Portrait };

struct AdRequest {};
struct AdError {
    std::string message;
};
struct Reward {
    double Amount = 0;
    std::string Type;
};
struct AdValue {
    std::string CurrencyCode;
    long long Value = 0;
};
struct AdapterStatus {
    std::string name;
    bool ready = false;
};

struct AdNetworkSettings {
    float latency = 1.0f;               // seconds from a request to its answer (unscaled)
    float fillRate = 1.0f;              // 0 never fills, 1 always
    float interstitialCountdown = 3.0f;  // seconds shown on an interstitial's countdown
    float videoLength = 5.0f;           // a rewarded video must play this long to earn
    double rewardAmount = 1;
    std::string rewardType = "coins";
    int deviceMemoryMB = 0;  // 0: the platform's own figure (BUSWAY_MEMORY_MB overrides)
};

class FullScreenAd;

class AdNetwork {
public:
    // Defaults, then BUSWAY_AD_FILL (0..1), BUSWAY_AD_LATENCY (s), BUSWAY_AD_VIDEO (s) when set.
    static AdNetworkSettings& settings();
    static void Initialize(std::function<void(const std::vector<AdapterStatus>&)> done);
    // Reads <data-dir>/adnetwork.json into the settings (Initialize does it first).
    static void ReadSettingsFile();
    static bool initialized();

    // The full-screen ad on screen, or null.
    static FullScreenAd* showing();
    // The player's close button on the full-screen ad.
    static void CloseFullScreen();
    // Banners shown and loaded, i.e. visible strips.
    static int visibleBanners();
    static int requestsMade();
    // The device memory the ad guards see, in MB.
    static int systemMemorySize();
    // The top canvas that survives scene loads (made on first use).
    static engine::GameObject* overlayRoot();
    // Drops every ad, setting and pending answer.
    static void ResetForTests();
};

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    static std::shared_ptr<BannerView> Create(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    std::function<void()> OnBannerAdLoaded;
    std::function<void(const AdError&)> OnBannerAdLoadFailed;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void SetPosition(AdPosition p);
    void Destroy();

    const std::string& adUnitId() const { return id_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    bool isLoaded() const { return loaded_; }
    bool isShown() const { return shown_; }
    bool isVisible() const { return shown_ && loaded_ && !destroyed_; }

private:
    BannerView() = default;
    std::string id_;
    AdSize size_ = AdSize::Banner;
    AdPosition position_ = AdPosition::Top;
    bool loaded_ = false, shown_ = true, destroyed_ = false;
};

// What every full-screen ad reports while it is shown.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    enum class Kind { Interstitial, Rewarded, RewardedInterstitial, AppOpen };
    virtual ~FullScreenAd() = default;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void(const AdValue&)> OnAdPaid;

    Kind kind() const { return kind_; }
    const std::string& adUnitId() const { return id_; }
    bool CanShowAd() const { return loaded_ && !used_; }
    // Seconds left on the countdown; a video has earned its reward once this reaches 0.
    float remaining() const { return remaining_; }
    bool rewardEarned() const { return earned_; }

protected:
    explicit FullScreenAd(Kind k, std::string id) : kind_(k), id_(std::move(id)) {}
    void Present(std::function<void(const Reward&)> onReward);
    Kind kind_;
    std::string id_;
    bool loaded_ = false, used_ = false, earned_ = false;
    float remaining_ = 0;
    std::function<void(const Reward&)> onReward_;
    friend class AdNetwork;
    friend struct AdOverlay;
    friend struct AdNet;
};

class InterstitialAd : public FullScreenAd {
public:
    static std::shared_ptr<InterstitialAd> Create(std::string adUnitId);
    // Load events (the older handle style).
    std::function<void()> OnAdLoaded;
    std::function<void(const AdError&)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return CanShowAd(); }
    void Show();

private:
    using FullScreenAd::FullScreenAd;
};

// Reused for every load; the reward event fires only for a video played to the end.
class RewardedAd : public FullScreenAd {
public:
    static std::shared_ptr<RewardedAd> Create(std::string adUnitId);
    std::function<void()> OnAdLoaded;
    std::function<void(const AdError&)> OnAdFailedToLoad;
    std::function<void(const Reward&)> OnUserEarnedReward;
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return CanShowAd(); }
    void Show();

private:
    using FullScreenAd::FullScreenAd;
};

class RewardedInterstitialAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedInterstitialAd>, const AdError*)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback done);
    void Show(std::function<void(const Reward&)> onReward);

private:
    using FullScreenAd::FullScreenAd;
};

class AppOpenAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd>, const AdError*)>;
    static void Load(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest& request,
                     LoadCallback done);
    void Show();

private:
    using FullScreenAd::FullScreenAd;
};

// The app moving to the foreground or the background (the platform's pause events).
class AppStateEventNotifier {
public:
    // Returns a token for Unsubscribe.
    static int Subscribe(std::function<void(AppState)> fn);
    static void Unsubscribe(int token);
    static void Raise(AppState s);
};

}  // namespace engine::sdk
