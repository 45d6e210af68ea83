#include "simulator/actions/ActionFamilies.h"

namespace simulator {

void addAllActions(ActionRegistry& registry) {
    addAccountActions(registry);
    addBindingActions(registry);
    addDeviceListActions(registry);
    addFeedbackActions(registry);
    addNotificationActions(registry);
    addPhotoActions(registry);
    addReportActions(registry);
    addShortMessageActions(registry);
    addWatchActions(registry);
}

} // namespace simulator
