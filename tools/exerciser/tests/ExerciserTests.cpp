// The random walker: its step log and shrinker, a replay that takes the same road, and the fixed
// seeds the suite walks (each must end with no fault).
#include "tools/exerciser/ExerciserRun.h"
#include "tools/exerciser/Shrinker.h"
#include "tools/exerciser/StepLog.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using namespace exerciser;

// The folder comes from the QUORVANE_TEST_OUTPUT_DIR macro, defined outside this file, and is
// created on each call if missing.
std::filesystem::path outputFolder() {
    const std::filesystem::path folder = QUORVANE_TEST_OUTPUT_DIR;
    std::filesystem::create_directories(folder);
    return folder;
}

// Renders steps one per line, indented, for failure messages.
std::string stepsText(const std::vector<Step>& steps) {
    std::ostringstream text;
    for (const Step& step : steps)
        text << "  " << lineOf(step) << "\n";
    return text.str();
}

// Targets holding a tab, a backslash and a newline must come back unchanged, so the log's escaping
// is checked along with the seed and every field.
TEST(StepLogTest, EveryKindAndAwkwardTextComeBackAsWritten) {
    const std::vector<Step> steps{
        {StepKind::Tap, "button:Save#0", ""},
        {StepKind::LongPress, "row:0.1:Lily#0", ""},
        {StepKind::SwipeToDelete, "row:0.0:a\tb#0", ""},
        {StepKind::PullDown, "table#0", ""},
        {StepKind::TypeText, "field:Name with \\ and\nline#1", "astral"},
        {StepKind::Slide, "slider:tag3#0", "0.4"},
        {StepKind::PickRow, "picker:tag0#0", "517"},
        {StepKind::Back, "", ""},
        {StepKind::AdvanceTime, "", "89.9"},
        {StepKind::RaiseEvent, "", "watch-unbound:2003"},
        {StepKind::ChangeWatch, "", "2"},
        {StepKind::SignOutAndIn, "", ""},
    };
    const auto path = outputFolder() / "round-trip.log";
    ASSERT_TRUE(writeStepLog(path, {987654321, steps}));
    const auto read = readStepLog(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->seed, 987654321u);
    EXPECT_EQ(read->steps, steps);
}

TEST(StepLogTest, AFileThatIsNotAStepLogIsRefused) {
    // Each text lacks something a step log needs: an empty file, steps without a seed line, an
    // unreadable seed, an unknown step kind, and a field ending in a backslash.
    for (const std::string text : {"", "tap\tbutton\t\n", "# seed x\n", "# seed 1\nfly\t\t\n", "# seed 1\ntap\tend\\\t\n"}) {
        const auto path = outputFolder() / "refused.log";
        // The same path serves every case, truncated each time so no earlier text remains.
        std::ofstream(path, std::ios::trunc) << text;
        EXPECT_FALSE(readStepLog(path)) << text;
    }
}

TEST(ShrinkerTest, KeepsOnlyTheStepsTheFailureNeedsInTheirOrder) {
    std::vector<Step> steps;
    for (int i = 0; i < 40; ++i)
        steps.push_back({StepKind::AdvanceTime, "", std::to_string(i)});
    // Fails when step 7 comes before step 31, whatever else is there.
    const auto fails = [](const std::vector<Step>& tried) {
        // Position of the first step with the given value, or end when there is none.
        const auto at = [&](const char* value) {
            return std::find_if(tried.begin(), tried.end(), [&](const Step& step) { return step.value == value; });
        };
        return at("7") != tried.end() && at("31") != tried.end() && at("7") < at("31");
    };
    // The failure needs only "7" before "31" out of 40 steps. A result of exactly those two, in
    // that order, shows every other step was cut and order was kept.
    const auto shrunk = shrinkSteps(steps, fails, 200);
    ASSERT_EQ(shrunk.size(), 2u) << stepsText(shrunk);
    EXPECT_EQ(shrunk[0].value, "7");
    EXPECT_EQ(shrunk[1].value, "31");
}

TEST(ShrinkerTest, StopsAtItsBudget) {
    std::vector<Step> steps(64, Step{StepKind::Back, "", ""});
    int tries = 0;
    // The predicate never reports a failure, so no cut is ever kept; the count shows the budget
    // caps the calls even then. The comma expression counts the call and yields false.
    shrinkSteps(steps, [&](const std::vector<Step>&) { return ++tries, false; }, 5);
    EXPECT_EQ(tries, 5);
}

TEST(ExerciserReplayTest, TheLogOfASeedTakesTheSameStepsToTheSameEnd) {
    const auto path = outputFolder() / "replayed-seed.log";
    // runExerciser walks in this process with no child. The first run writes its steps to the log.
    const RunResult first = runExerciser({.seed = 4242, .steps = 25, .log = path});
    const auto logged = readStepLog(path);
    ASSERT_TRUE(logged);
    EXPECT_EQ(logged->steps, first.steps);

    // Replaying the logged steps on the logged seed must give the same steps and events. For the
    // fault, only its presence is compared.
    const RunResult again = runExerciser({.seed = logged->seed, .replay = logged->steps});
    EXPECT_EQ(again.steps, first.steps);
    EXPECT_EQ(again.events, first.events);
    EXPECT_EQ(again.fault.has_value(), first.fault.has_value());
}

// The seeds the suite walks: each ends with no fault. A failing seed is shrunk here and its steps
// printed; its full log stays in the test output for quorvane-exerciser --replay.
struct Walk {
    std::uint64_t seed;
    int steps;
};

// Lets GoogleTest show a Walk as its seed and step count in messages.
void PrintTo(const Walk& walk, std::ostream* out) {
    *out << "seed " << walk.seed << ", " << walk.steps << " steps";
}

class ExerciserSeedTest : public ::testing::TestWithParam<Walk> {};

TEST_P(ExerciserSeedTest, FindsNoFault) {
    const Walk walk = GetParam();
    const auto log = outputFolder() / ("seed-" + std::to_string(walk.seed) + ".log");
    const RunResult result = runExerciser({.seed = walk.seed, .steps = walk.steps, .log = log});
    if (!result.fault)
        return;
    const std::string kind = result.fault->kind;
    // A fault does not stop the test at once. The run is shrunk with a budget of 12 replays, each
    // counting only a fault of the same kind, and the shrunk steps go into the failure message.
    const auto shrunk = shrinkSteps(
        result.steps,
        [&](const std::vector<Step>& steps) {
            const RunResult tried = runExerciser({.seed = walk.seed, .replay = steps});
            return tried.fault && tried.fault->kind == kind;
        },
        12);
    ADD_FAILURE() << "seed " << walk.seed << " after " << result.steps.size() << " steps: " << kind << ": "
                  << result.fault->detail << "\nits log: " << log.string() << "\nshrunk to:\n"
                  << stepsText(shrunk);
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, ExerciserSeedTest,
                         ::testing::Values(Walk{2, 150}, Walk{3, 150}, Walk{4, 150}, Walk{6, 150},
                                           Walk{7, 150}, Walk{8, 150}),
                         [](const ::testing::TestParamInfo<Walk>& named) { return "Seed" + std::to_string(named.param.seed); });

} // namespace
