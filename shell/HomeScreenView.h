#pragma once

#include "platform/device/Coordinate.h"
#include "store/LocationModel.h"

#include <optional>
#include <string>
#include <vector>

// The home screen as its poll (HomePoll) sees it: the changes the poll and the replies it handles
// make to what the screen shows. The home screen (CenterViewController) implements it; the poll
// knows nothing else of the screen.
//
// Thread: the poll calls it on the main thread only, in the order in which it made the changes.
class HomeScreenView {
public:
    // Where the map shows the watch when neither its position nor the address cache has one.
    static constexpr device::Coordinate kDefaultPoint{39.908692, 116.397477};

    virtual ~HomeScreenView() = default;

    // Shows the current watch's position after the poll stored a new one: the rows are the watch's
    // as read back in the same transaction. Rows of a watch that is no longer the current one (the
    // parent switched in between) are not shown; the current watch's are read from the store.
    virtual void showStoredLocation(const std::optional<std::string>& deviceId,
                                    const std::vector<LocationModel>& positions) = 0;
    // The time and address line.
    virtual void showAddressLine(const std::string& line) = 0;
    virtual void showFixIcon(const std::string& imageName) = 0;
    // The voice badge on the chat button: removed below 1, else a new one, numbered or blank.
    virtual void showVoiceBadge(long long voice, bool numbered) = 0;
    virtual void showMessageDot(bool shown) = 0;
    // The alert that asks whether another parent may follow the watch: the request of the watch
    // (its DeviceID) by the account (its id).
    virtual void showAssociationAlert(const std::string& message, const std::string& deviceId,
                                      const std::string& requesterId) = 0;
    // The update alert when the application is older than the service's latest version.
    virtual void offerUpdate(long long latestVersion) = 0;
    // The two-circle spinner on the locate button for 5 seconds.
    virtual void showLocateSpinner() = 0;
};
