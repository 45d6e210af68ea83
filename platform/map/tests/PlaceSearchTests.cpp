/*
 * Checks place search, gazetteer file loading and geocoding against a small in-memory gazetteer
 * and against providers that reply from other threads. Each search is built with
 * LocalSearch::create and started with a handler that records into an Outcome. Answers are posted
 * to the main run loop, so every check drains that loop before it looks at the Outcome. The
 * fixture clears the globally installed provider when each test ends, so a provider installed by
 * one test never reaches the next.
 */
#include "platform/core/ManualClock.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Paths.h"
#include "platform/map/GazetteerFile.h"
#include "platform/map/GazetteerProvider.h"
#include "platform/map/Geocoder.h"
#include "platform/map/LocalSearch.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>
#include <unistd.h>

namespace map {
namespace {

// The position that most regions in these tests are centred on; the gazetteer's Beijing places lie
// within a few kilometres of it.
const Coordinate kPhone{39.9, 116.4};

// Builds one gazetteer entry, a placemark plus its search keywords; the country is always China,
// and the city is Beijing unless one is given.
GazetteerProvider::Place place(std::string name, Coordinate at, std::vector<std::string> keywords = {},
                               std::string street = {}, std::string city = "Beijing") {
    Placemark placemark;
    placemark.coordinate = at;
    placemark.name = std::move(name);
    placemark.thoroughfare = std::move(street);
    placemark.locality = std::move(city);
    placemark.country = "China";
    return {placemark, std::move(keywords)};
}

// A fresh provider for each call. Near Primary School is about 0.001 degrees from kPhone and Far
// Primary School about 0.05, so nearest-first order puts Near first. Harbour School, in Hong Kong,
// lies outside every region but the earth-wide one.
std::shared_ptr<GazetteerProvider> gazetteer() {
    return std::make_shared<GazetteerProvider>(std::vector<GazetteerProvider::Place>{
        place("Far Primary School", {39.95, 116.45}, {"学校", "school"}),
        place("Near Primary School", {39.901, 116.401}, {"学校", "school"}, "1 Garden Road"),
        place("Riverside Residences", {39.905, 116.39}, {"小区"}, "8 River Lane"),
        place("Harbour School", {22.3, 114.17}, {"学校"}, {}, "Hong Kong"),
    });
}

// A provider that answers later, from another thread, as a networked gazetteer would; or not at all.
class ThreadedProvider : public PlaceProvider {
public:
    // What every reply carries; left empty, each search gets no items, which the search reports as
    // serverFailure.
    std::optional<std::vector<MapItem>> answer;
    // One thread per request; tests join and clear these before draining the loop, so every posted
    // reply has arrived by then.
    std::vector<std::thread> threads;

    // Joins any threads a test left running, so no reply runs after the provider is gone.
    ~ThreadedProvider() override {
        for (auto& thread : threads) {
            thread.join();
        }
    }
    // Replies on a new thread, copying the answer at the time of the request so later changes to
    // it do not affect this reply.
    void searchPlaces(const LocalSearchRequest&, MapItemsReply reply) override {
        threads.emplace_back([reply, items = answer] {
            reply(items);
            reply(items); // a second reply does not count
        });
    }
    // Both geocoding calls fail at once, which Geocoder reports as "failure" in the last geocoding
    // test.
    void reverseGeocode(const Coordinate&, PlacemarksReply reply) override { reply(std::nullopt); }
    void geocodeAddress(const std::string&, PlacemarksReply reply) override { reply(std::nullopt); }
};

// What a completion handler saw: how many times it ran, the item names in order, the last error
// and the last bounding region.
struct Outcome {
    int calls = 0;
    std::vector<std::string> names;
    std::optional<MapError> error;
    std::optional<CoordinateRegion> bounding;
};

class PlaceSearchTest : public ::testing::Test {
protected:
    // The provider is global state; uninstalling here stops a provider installed in one test from
    // answering searches in the next.
    ~PlaceSearchTest() override { PlaceProvider::install(nullptr); }

    static void runPending() { core::RunLoop::main().runPending(); }

    // The handler keeps a reference to the outcome, so the outcome must outlive any reply that can
    // still arrive.
    static LocalSearch::CompletionHandler recordInto(Outcome& outcome) {
        return [&outcome](const std::optional<LocalSearchResponse>& response, std::optional<MapError> error) {
            ++outcome.calls;
            outcome.error = error;
            if (response) {
                for (const MapItem& item : response->mapItems) {
                    outcome.names.push_back(item.name);
                }
                outcome.bounding = response->boundingRegion;
            }
        };
    }

    // With no provider given, the search falls back to whatever PlaceProvider::install last set,
    // or finds nothing.
    static Outcome search(const std::string& query, CoordinateRegion region,
                          std::shared_ptr<PlaceProvider> provider = nullptr) {
        Outcome outcome;
        LocalSearch::create({query, region}, std::move(provider))->start(recordInto(outcome));
        // The completion must never run inside start; it runs only when the main loop is drained
        // below.
        EXPECT_EQ(outcome.calls, 0) << "never inside start";
        runPending();
        return outcome;
    }

    // Lives as long as the fixture, so every test runs under the manual clock.
    core::ManualClockScope time;
};

TEST_F(PlaceSearchTest, TheGazetteerFindsPlacesByNameKeywordOrAddressInsideTheRegionNearestFirst) {
    // A 20 km square around kPhone holds both Beijing schools and the housing estate but not Hong
    // Kong.
    const CoordinateRegion around = CoordinateRegion::withDistance(kPhone, 20000, 20000);
    // Spans far wider than the earth; the search clamps them to the whole world, so Harbour School
    // is found as well.
    const CoordinateRegion earth = CoordinateRegion::withDistance(kPhone, 5e13, 5e14);
    struct Case {
        std::string query;
        CoordinateRegion region;
        std::vector<std::string> names;
    };
    // Queries are matched against keywords, names and streets after trimming and ignoring case: "
    // SCHOOL " finds what "school" finds, and "river lane" matches the street "8 River Lane". The
    // 5 km square still holds Riverside Residences, about 0.01 degrees west of kPhone.
    const Case cases[] = {
        {"学校", around, {"Near Primary School", "Far Primary School"}},
        {"学校", earth, {"Near Primary School", "Far Primary School", "Harbour School"}},
        {"  SCHOOL ", around, {"Near Primary School", "Far Primary School"}},
        {"river lane", around, {"Riverside Residences"}},
        {"小区", CoordinateRegion::withDistance(kPhone, 5000, 5000), {"Riverside Residences"}},
    };
    for (const Case& c : cases) {
        const Outcome outcome = search(c.query, c.region, gazetteer());
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_EQ(outcome.names, c.names) << c.query;
        EXPECT_FALSE(outcome.error);
    }
    // "primary" matches both schools by name; the bounding region of the response must cover both
    // of their positions.
    const Outcome two = search("primary", around, gazetteer());
    ASSERT_TRUE(two.bounding);
    EXPECT_TRUE(two.bounding->contains({39.95, 116.45}));
    EXPECT_TRUE(two.bounding->contains({39.901, 116.401}));
}

// Remembers the region it was asked about.
class RegionRecorder : public PlaceProvider {
public:
    // The region the search passed on, after clamping; empty until a search arrives.
    std::optional<CoordinateRegion> asked;
    void searchPlaces(const LocalSearchRequest& request, MapItemsReply reply) override {
        asked = request.region;
        reply(std::vector<MapItem>{});
    }
    void reverseGeocode(const Coordinate&, PlacemarksReply reply) override { reply(std::nullopt); }
    void geocodeAddress(const std::string&, PlacemarksReply reply) override { reply(std::nullopt); }
};

// Each case shows the region a provider receives. A longitude of 190 wraps to -170, a span that is
// not finite becomes the full 180 or 360 degrees, a negative longitude span becomes 0, a centre
// that is not finite becomes 0,0, and a region already on the earth is passed on as it is.
TEST_F(PlaceSearchTest, ARegionWiderThanTheEarthIsClampedToTheWorld) {
    struct Case {
        const char* name;
        CoordinateRegion region;
        CoordinateRegion asked;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"the free-text search's", CoordinateRegion::withDistance(kPhone, 5e13, 5e14), {kPhone, {180, 360}}},
        {"near a pole", CoordinateRegion::withDistance({89.9999, 10}, 5e13, 5e14), {{89.9999, 10}, {180, 360}}},
        {"spans not finite", {{10, 190}, {nan, -1}}, {{10, -170}, {180, 0}}},
        {"a centre not finite", {{nan, 3}, {1, 1}}, {{0, 0}, {1, 1}}},
        {"a region on the earth stays", {kPhone, {0.5, 0.7}}, {kPhone, {0.5, 0.7}}},
    };
    for (const Case& c : cases) {
        auto recorder = std::make_shared<RegionRecorder>();
        search("school", c.region, recorder);
        // The recorder answers at once, so the region is recorded by the time search returns.
        ASSERT_TRUE(recorder->asked) << c.name;
        EXPECT_NEAR(recorder->asked->center.latitude, c.asked.center.latitude, 1e-9) << c.name;
        EXPECT_NEAR(recorder->asked->center.longitude, c.asked.center.longitude, 1e-9) << c.name;
        EXPECT_EQ(recorder->asked->span, c.asked.span) << c.name;
        EXPECT_TRUE(recorder->asked->isValid()) << c.name;
    }
}

// Loads the shipped demo places; within 5 km of each of the three watch positions there must be at
// least two schools and at least two homes.
TEST_F(PlaceSearchTest, TheDemosPlacesHoldSchoolsAndHomesAroundEveryDemoWatch) {
    const auto demo = GazetteerFile::load(core::Paths::resources() / "places" / "demo.json");
    ASSERT_NE(demo, nullptr);
    for (const Coordinate watch : {Coordinate{22.5431, 114.0579}, Coordinate{22.5520, 114.0720}, Coordinate{22.5460, 114.0600}}) {
        const CoordinateRegion around = CoordinateRegion::withDistance(watch, 5000, 5000);
        EXPECT_GE(search("school", around, demo).names.size(), 2u) << watch.latitude;
        EXPECT_GE(search("小区", around, demo).names.size(), 2u) << watch.latitude;
    }
}

TEST_F(PlaceSearchTest, AGazetteerFileSkipsWhatIsNoPlace) {
    // A folder named after the process id, so two test runs at the same time do not write over
    // each other's files.
    const auto folder = std::filesystem::temp_directory_path() / ("gazetteer-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(folder / name) << text;
        return folder / name;
    };
    // Only the first entry is a place: an empty name, a latitude of 95, a missing position and a
    // bare string are skipped, and the keyword 3, which is not a string, is dropped while "school"
    // is kept.
    const auto places = GazetteerFile::load(write("places.json", R"([
        {"name": "Kept School", "latitude": 39.9, "longitude": 116.4, "street": "1 Road", "keywords": ["school", 3]},
        {"name": "", "latitude": 39.9, "longitude": 116.4},
        {"name": "Off the earth", "latitude": 95, "longitude": 116.4},
        {"name": "No position"},
        "a text"])"));
    ASSERT_NE(places, nullptr);
    ASSERT_EQ(places->places().size(), 1u);
    EXPECT_EQ(places->places()[0].placemark.thoroughfare, "1 Road");
    EXPECT_EQ(places->places()[0].keywords, std::vector<std::string>{"school"});
    // A top-level object, a file cut short and a missing file all load as null rather than as an
    // empty gazetteer.
    EXPECT_EQ(GazetteerFile::load(write("object.json", R"({"name": "x"})")), nullptr);
    EXPECT_EQ(GazetteerFile::load(write("broken.json", "[{")), nullptr);
    EXPECT_EQ(GazetteerFile::load(folder / "missing.json"), nullptr);
    std::filesystem::remove_all(folder);
}

TEST_F(PlaceSearchTest, NothingFoundABlankQueryAndAFailingProviderAreErrors) {
    const CoordinateRegion around = CoordinateRegion::withDistance(kPhone, 20000, 20000);
    // No place in the gazetteer matches "hospital", so the handler runs once with
    // placemarkNotFound and no names.
    const Outcome none = search("hospital", around, gazetteer());
    EXPECT_EQ(none.calls, 1);
    EXPECT_EQ(none.error, MapError::placemarkNotFound);
    EXPECT_TRUE(none.names.empty());
    EXPECT_EQ(search("   ", around, gazetteer()).error, MapError::placemarkNotFound);

    // Until a provider is installed, nothing is found.
    EXPECT_EQ(search("学校", around).error, MapError::placemarkNotFound);
    // The installed provider is used only while no provider is passed to create.
    PlaceProvider::install(gazetteer());
    EXPECT_EQ(search("学校", around).names.size(), 2u);
    PlaceProvider::install(nullptr);
    EXPECT_EQ(search("学校", around).error, MapError::placemarkNotFound);

    // Its answer stays empty, so its reply stands for a provider that failed.
    auto failing = std::make_shared<ThreadedProvider>();
    Outcome failed;
    LocalSearch::create({"学校", around}, failing)->start(recordInto(failed));
    // The reply is posted from the provider's thread; joining first makes sure it is already
    // queued when the loop is drained.
    for (auto& thread : failing->threads) {
        thread.join();
    }
    failing->threads.clear();
    runPending();
    EXPECT_EQ(failed.calls, 1);
    EXPECT_EQ(failed.error, MapError::serverFailure);
}

// A reply from another thread must reach the handler on the main loop exactly once, even though
// the provider replies twice, and a cancelled search must never call its handler.
TEST_F(PlaceSearchTest, AnAnswerFromAnotherThreadArrivesOnTheMainLoopOnceAndACancelledSearchIsSilent) {
    auto provider = std::make_shared<ThreadedProvider>();
    provider->answer = std::vector<MapItem>{{"Near Primary School", {}}};
    Outcome outcome;
    auto running = LocalSearch::create({"学校", {kPhone, {1, 1}}}, provider);
    running->start(recordInto(outcome));
    EXPECT_TRUE(running->isSearching());
    // Dropping the last outside reference must not end the search: the completion still arrives.
    running.reset(); // a running search keeps itself alive
    // Drains the loop until the handler has run; it fails if the handler never runs.
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return outcome.calls > 0; }));
    for (auto& thread : provider->threads) {
        thread.join();
    }
    provider->threads.clear();
    // Drains the second reply too; the calls count stays at 1.
    runPending();
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.names, std::vector<std::string>{"Near Primary School"});

    Outcome cancelled;
    auto search = LocalSearch::create({"学校", {kPhone, {1, 1}}}, gazetteer());
    search->start(recordInto(cancelled));
    // Cancelling before the loop is drained means the gazetteer's answer, already queued, is never
    // delivered.
    search->cancel();
    EXPECT_FALSE(search->isSearching());
    runPending();
    EXPECT_EQ(cancelled.calls, 0);
    // After a cancel the same search object may start again and complete normally.
    search->start(recordInto(cancelled));
    runPending();
    EXPECT_EQ(cancelled.calls, 1) << "a search may run again";
}

TEST_F(PlaceSearchTest, GeocodingTurnsPositionsIntoPlacemarksAndBack) {
    auto geocoder = Geocoder::create(gazetteer());
    std::vector<std::string> answers;
    auto record = [&](const std::vector<Placemark>& placemarks, std::optional<MapError> error) {
        if (error) {
            answers.push_back(*error == MapError::placemarkNotFound ? "not found" : "failure");
        }
        for (const Placemark& placemark : placemarks) {
            answers.push_back(placemark.name + " | " + placemark.addressText());
        }
    };
    // Five requests are queued before any is answered. The first lies next to Near Primary School;
    // 10,10 is near no place; a latitude of 95 is off the earth; "garden road" matches a street; a
    // blank string finds nothing.
    geocoder->reverseGeocodeLocation(device::Location::at({39.9012, 116.4011}), record);
    geocoder->reverseGeocodeLocation(device::Location::at({10, 10}), record);
    geocoder->reverseGeocodeLocation(device::Location::at({95, 10}), record);
    geocoder->geocodeAddressString("garden road", record);
    geocoder->geocodeAddressString(" ", record);
    EXPECT_TRUE(geocoder->isGeocoding());
    EXPECT_TRUE(answers.empty());
    runPending();
    // Answers come back in the order the requests were made.
    EXPECT_EQ(answers, (std::vector<std::string>{
                           "Near Primary School | 1 Garden Road, Beijing, China", "not found", "not found",
                           "Near Primary School | 1 Garden Road, Beijing, China", "not found"}));
    EXPECT_FALSE(geocoder->isGeocoding());

    answers.clear();
    // Cancelling drops the queued reverse geocode, so the handler never runs.
    geocoder->reverseGeocodeLocation(device::Location::at(kPhone), record);
    geocoder->cancelGeocode();
    runPending();
    EXPECT_TRUE(answers.empty());

    // The geocoder is released right after the call, yet its failure still reaches the handler
    // once the loop is drained.
    Geocoder::create(std::make_shared<ThreadedProvider>())->geocodeAddressString("anything", record);
    runPending();
    EXPECT_EQ(answers, std::vector<std::string>{"failure"});
}

} // namespace
} // namespace map
