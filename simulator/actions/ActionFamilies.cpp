#include "simulator/actions/ActionFamilies.h"

namespace simulator {

void addAllActions(ActionRegistry& registry) {
    addAccountActions(registry);
    addBindingActions(registry);
    addContactActions(registry);
    addDeviceListActions(registry);
    addHealthActions(registry);
    addNotificationActions(registry);
    addReportActions(registry);
    addWatchActions(registry);
}

} // namespace simulator
