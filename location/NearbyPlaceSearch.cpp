/*
 * Starts a local map search around the phone for a picker and pushes the place search screen with
 * its results once it answers. The handoff is prepared before the request goes out. The answer's
 * closure holds the picker only weakly, so the answer opens nothing once that screen is gone.
 */
#include "location/NearbyPlaceSearch.h"

#include "location/SearchViewController.h"
#include "platform/core/Localization.h"
#include "platform/core/UserSettings.h"
#include "platform/map/LocalSearch.h"
#include "platform/ui/NavigationController.h"

void NearbyPlaceSearch::start(const std::shared_ptr<ui::ViewController>& screen, WatchArgument watch,
                              MapPickHandoff::Picker picker, const std::string& query,
                              const std::string& titleKey) {
    // First, so the search screens find "search" and the phone snapshot set when they write their
    // choice.
    MapPickHandoff::prepareSearch(picker);
    core::UserSettings& defaults = core::UserSettings::shared();
    // The same values prepareSearch has just copied, so the search is centred where the snapshot
    // says.
    const map::Coordinate phone{defaults.doubleValue("myLa"), defaults.doubleValue("myLo")};
    const std::weak_ptr<ui::ViewController> weak = screen;
    map::LocalSearch::create({query, map::CoordinateRegion::withDistance(phone, kMetres, kMetres)})
        ->start([weak, watch = std::move(watch), titleKey](
                    const std::optional<map::LocalSearchResponse>& response, std::optional<map::MapError>) {
            const auto shown = weak.lock();
            const auto navigation = shown ? shown->navigationController() : nullptr;
            if (!navigation || navigation->topViewController() != shown)
                return;
            auto search = std::make_shared<SearchViewController>(watch);
            search->setTitle(core::localized(titleKey));
            // With no response the screen still opens, with an empty list; the error is not read.
            search->setNameArr(response ? response->mapItems : std::vector<map::MapItem>{});
            navigation->pushViewController(search, true);
        });
}
