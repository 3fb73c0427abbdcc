#pragma once

// The in-process stand-ins for the outside SDKs, together: consent, the two ad SDKs (one that
// hands out ad objects, one that works by ad unit id), analytics, remote configuration and
// attribution. It takes part in the world's frame and, at the input step of every frame,
// advances their pending work by real time (the SDKs do not stop when the game's time scale
// is 0) and delivers the completions and events that are due, on the main thread. Only the
// analytics dependency check completes on a worker thread.
//
// The owner creates it for a world and keeps it while that world runs; it adds itself to the
// world and removes itself when it goes. One is current at a time (the newest alive), which
// the game's connectors reach through Current(). A configuration that fails Validate is
// refused with a log line naming the field, and the defaults are used instead.

#include "engine/scene/World.h"
#include "engine/services/Analytics.h"
#include "engine/services/Attribution.h"
#include "engine/services/ConsentService.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/ObjectAds.h"
#include "engine/services/RemoteConfig.h"
#include "engine/services/ServiceContext.h"
#include "engine/services/ServiceOverlay.h"
#include "engine/services/ServiceRandom.h"
#include "engine/services/ServicesConfig.h"
#include "engine/services/UnitAds.h"

namespace engine::services
{

class Services final : public FrameSystem
{
public:
    Services(World& _world, ServicesConfig _config);
    ~Services() override;
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    static Services* Current();

    const ServicesConfig& config() const { return settings; }
    ConsentService& consent() { return consentService; }
    ObjectAds& objectAds() { return objectAdSdk; }
    UnitAds& unitAds() { return unitAdSdk; }
    Analytics& analytics() { return analyticsService; }
    RemoteConfig& remoteConfig() { return remoteConfigService; }
    Attribution& attribution() { return attributionService; }
    ServiceOverlay& overlay() { return overlayUi; }
    MainThreadQueue& mainThread() { return queue; }

    void ProcessInput() override;

private:
    World& world;
    ServicesConfig settings;
    MainThreadQueue queue;
    ServiceRandom random;
    ServiceOverlay overlayUi;
    ServiceContext context;
    ConsentService consentService;
    ObjectAds objectAdSdk;
    UnitAds unitAdSdk;
    RemoteConfig remoteConfigService;
    Attribution attributionService;
    Analytics analyticsService; // last: its worker is joined before the others go
};

} // namespace engine::services
