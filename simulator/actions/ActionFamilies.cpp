#include "simulator/actions/ActionFamilies.h"

namespace simulator {

void addAllActions(ActionRegistry& registry) {
    addAccountActions(registry);
    addBindingActions(registry);
    addDeviceListActions(registry);
    addGeoFenceActions(registry);
    addGuardActions(registry);
    addNotificationActions(registry);
    addReportActions(registry);
    addWatchActions(registry);
}

} // namespace simulator
