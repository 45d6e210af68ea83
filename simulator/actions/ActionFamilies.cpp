/*
 * Registers every family of service actions with one registry, in a fixed order.
 */
#include "simulator/actions/ActionFamilies.h"

namespace simulator {

void addAllActions(ActionRegistry& registry) {
    addAccountActions(registry);
    // Both the binding and the contact families register "EditRelation", each with its own
    // parameter lists, and the binding family's comes first.
    addBindingActions(registry);
    addContactActions(registry);
    addDeviceListActions(registry);
    addHistoryActions(registry);
    addDeviceSetActions(registry);
    addHealthActions(registry);
    addGeoFenceActions(registry);
    addGuardActions(registry);
    addNotificationActions(registry);
    addPasswordActions(registry);
    addRegistrationActions(registry);
    addFeedbackActions(registry);
    addPhotoActions(registry);
    addReportActions(registry);
    addShortMessageActions(registry);
    addWatchActions(registry);
    addProfileActions(registry);
    addChatActions(registry);
    addMessageActions(registry);
}

} // namespace simulator
