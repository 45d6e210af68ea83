#pragma once

#include "screenkit/ServiceReplyConvention.h"
#include "service/ServiceRequest.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class WebServiceProtocol;

// The address lookup the map screens share: "GetAddress" with "loginId", "mapType" "1", "lat" and
// "lng", sent with its own tag so that its reply is told apart from the screen's other requests.
// Its reply goes through serviceReplyConvention; formatAddressText makes the line of a "Code" 1.
class AddressLookup {
public:
    static constexpr std::int64_t kTag = kAddressLookupTag;

    // A position held as text (a stored fix, a user setting) is sent unchanged.
    static ServiceRequest request(const std::optional<std::string>& lat,
                                  const std::optional<std::string>& lng);
    // A position held as a number (a tapped or picked point) is sent with six decimals, as "%lf".
    static ServiceRequest request(double lat, double lng);
    static std::string coordinateText(double degrees);

    // Sends the lookup with its tag; the reply comes to the delegate.
    static void send(std::shared_ptr<WebServiceProtocol> delegate, const std::optional<std::string>& lat,
                     const std::optional<std::string>& lng);
    static void send(std::shared_ptr<WebServiceProtocol> delegate, double lat, double lng);
};
