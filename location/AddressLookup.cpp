/*
 * Builds and sends the GetAddress request. Coordinates held as text are passed through unchanged;
 * numbers are formatted by coordinateText. Both send overloads tag the request with kTag.
 */
#include "location/AddressLookup.h"

#include "service/ServiceActions.h"

#include <charconv>
#include <cmath>

ServiceRequest AddressLookup::request(const std::optional<std::string>& lat,
                                      const std::optional<std::string>& lng) {
    return ServiceActions::getAddress(lat, lng);
}

ServiceRequest AddressLookup::request(double lat, double lng) {
    return ServiceActions::getAddress(coordinateText(lat), coordinateText(lng));
}

void AddressLookup::send(std::shared_ptr<WebServiceProtocol> delegate, const std::optional<std::string>& lat,
                         const std::optional<std::string>& lng) {
    request(lat, lng).send(std::move(delegate), kTag);
}

void AddressLookup::send(std::shared_ptr<WebServiceProtocol> delegate, double lat, double lng) {
    request(lat, lng).send(std::move(delegate), kTag);
}

std::string AddressLookup::coordinateText(double degrees) {
    // "%lf" in the C locale, whatever the user's: six decimals, "nan" and "inf" as printf writes them.
    if (std::isnan(degrees))
        return std::signbit(degrees) ? "-nan" : "nan";
    if (std::isinf(degrees))
        return degrees < 0 ? "-inf" : "inf";
    char buffer[400];
    // to_chars ignores the locale, and fixed notation with precision 6 gives, for example,
    // "39.900000" for 39.9. The buffer holds even the largest finite double written in full with
    // six decimals.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, degrees, std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}
