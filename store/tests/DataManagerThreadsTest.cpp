/*
 * Runs store operations from several threads at once and checks that DataManager loses no row and
 * hands out one shared instance.
 */
#include "StoreTest.h"

#include <thread>

namespace {

class DataManagerThreadsTest : public StoreTest {};

// Eight threads each add 40 contacts, 320 in all, and 40 times replace their watch's single
// position. Each watch has one writer, so its last position must have Step 39.
TEST_F(DataManagerThreadsTest, OperationsFromSeveralThreadsLoseNoRow) {
    constexpr int threads = 8;
    constexpr int rowsPerThread = 40;
    store_.createContactTable();
    store_.createLocation();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([this, t] {
            const std::string watch = "watch " + std::to_string(t);
            for (int i = 0; i < rowsPerThread; ++i) {
                store_.addContactTable(
                    ContactModel{.BindNumber = watch, .DeviceContactId = std::to_string(i)});
                // The replacement of a watch's last position, as the home poll's tick does it.
                store_.deleteLocationWithDeviceID(watch);
                store_.addLocationDeviceID(LocationModel{.Device = watch, .Step = std::to_string(i)});
                // A read interleaved with the other threads' writes.
                store_.isSelectContactTable(watch);
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();

    EXPECT_EQ(count("contact_tal"), threads * rowsPerThread);
    EXPECT_EQ(count("locaion_table"), threads);
    for (int t = 0; t < threads; ++t) {
        const std::string watch = "watch " + std::to_string(t);
        EXPECT_EQ(store_.isSelectContactTable(watch).size(), static_cast<std::size_t>(rowsPerThread));
        const auto position = store_.isSelectLocationTable(watch);
        ASSERT_EQ(position.size(), 1u);
        EXPECT_EQ(position[0].Step, Text(std::to_string(rowsPerThread - 1)));
    }
}

// Eight threads asking for shareInstance at the same moment must all get the address that a later
// call returns.
TEST(DataManagerInstanceTest, OneInstanceWhateverTheThreads) {
    std::vector<DataManager*> seen(8);
    std::vector<std::thread> workers;
    for (auto& slot : seen)
        workers.emplace_back([&slot] { slot = &DataManager::shareInstance(); });
    for (std::thread& worker : workers)
        worker.join();
    for (DataManager* instance : seen)
        EXPECT_EQ(instance, &DataManager::shareInstance());
}

} // namespace
