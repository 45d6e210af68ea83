#include "simulator/Gazetteer.h"

#include <cmath>
#include <limits>

namespace simulator {

const Gazetteer& Gazetteer::demo() {
    // Written as the service writes them, in Chinese: the province, city, district and road that
    // the application runs together then read as one address ("广东省深圳市福田区深南大道").
    static const Gazetteer gazetteer({
        {22.5431, 114.0579, "广东省", "深圳市", "福田区", "深南大道", {"市民中心", "莲花山公园", "深圳中心书城"}},
        {22.5480, 114.0650, "广东省", "深圳市", "福田区", "莲花路", {"莲花北市场", "松园"}},
        {22.5400, 114.0500, "广东省", "深圳市", "福田区", "花园街", {"花园小学"}},
        {22.5520, 114.1200, "广东省", "深圳市", "罗湖区", "东门路", {"东门广场", "东门老街", "东门桥"}},
        {39.908692, 116.397477, "北京市", "北京市", "东城区", "长安街", {"天安门", "国家博物馆"}},
        {31.2304, 121.4737, "上海市", "上海市", "黄浦区", "南京东路", {"人民广场", "外滩"}},
    });
    return gazetteer;
}

Gazetteer::Gazetteer(std::vector<Place> places) : places_(std::move(places)) {}

const Gazetteer::Place* Gazetteer::nearest(double latitude, double longitude) const {
    const Place* best = nullptr;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const Place& place : places_) {
        const double distance = std::hypot(place.latitude - latitude, place.longitude - longitude);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &place;
        }
    }
    return bestDistance <= kReachInDegrees ? best : nullptr;
}

} // namespace simulator
