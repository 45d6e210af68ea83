#include "simulator/actions/ActionFamilies.h"

namespace simulator {

void addAllActions(ActionRegistry& registry) {
    addAccountActions(registry);
    addBindingActions(registry);
    addDeviceListActions(registry);
    addNotificationActions(registry);
    addReportActions(registry);
    addWatchActions(registry);
    addChatActions(registry);
}

} // namespace simulator
