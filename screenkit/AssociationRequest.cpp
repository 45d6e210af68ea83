/*
 * Matches requests by the leading integer of each device id and by the exact requester id, with
 * absent ids counting as empty.
 */
#include "screenkit/AssociationRequest.h"

#include "platform/core/Text.h"

bool AssociationRequest::isSameAs(const AssociationRequest& other) const {
    return core::leadingInteger(deviceId.value_or("")) == core::leadingInteger(other.deviceId.value_or("")) &&
           requesterId.value_or("") == other.requesterId.value_or("");
}
