#pragma once

namespace simulator {

class ActionRegistry;

// One function per family of actions, each in its own file beside this one. A new family adds its
// function here and to addAllActions.
void addAccountActions(ActionRegistry& registry);
void addBindingActions(ActionRegistry& registry);
void addContactActions(ActionRegistry& registry);
void addChatActions(ActionRegistry& registry);
void addDeviceListActions(ActionRegistry& registry);
void addMessageActions(ActionRegistry& registry);
void addHistoryActions(ActionRegistry& registry);
void addDeviceSetActions(ActionRegistry& registry);
void addHealthActions(ActionRegistry& registry);
void addGeoFenceActions(ActionRegistry& registry);
void addGuardActions(ActionRegistry& registry);
void addNotificationActions(ActionRegistry& registry);
void addPasswordActions(ActionRegistry& registry);
void addRegistrationActions(ActionRegistry& registry);
void addFeedbackActions(ActionRegistry& registry);
void addPhotoActions(ActionRegistry& registry);
void addProfileActions(ActionRegistry& registry);
void addReportActions(ActionRegistry& registry);
void addShortMessageActions(ActionRegistry& registry);
void addWatchActions(ActionRegistry& registry);

void addAllActions(ActionRegistry& registry);

} // namespace simulator
