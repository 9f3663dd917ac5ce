/*
 * Starts an asynchronous dependency check and keeps the default analytics instance once it
 * succeeds; on failure it logs the status and app stays null.
 */
#include "game/services/VantorSetup.h"

#include "engine/core/Debug.h"
#include "engine/sdk/Analytics.h"

namespace busway {

void VantorSetup::Start() {
    using engine::sdk::AnalyticsService;
    engine::Ref<VantorSetup> self = this;
    // Nothing waits for this: events logged meanwhile go straight to the service.
    AnalyticsService::CheckAndFixDependenciesAsync([self](AnalyticsService::DependencyStatus status) {
        if (status == AnalyticsService::DependencyStatus::Available) {
            // The component may have been destroyed while the check was running, so the Ref is
            // tested before app is written.
            if (VantorSetup* v = self.get()) v->app = AnalyticsService::DefaultInstance();
        } else {
            engine::Debug::LogError(std::string("Could not resolve all Vantor dependencies: ") +
                                    AnalyticsService::ToString(status));
        }
    });
}

}  // namespace busway
