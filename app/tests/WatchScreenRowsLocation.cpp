// The rows of the location screens that work for a watch.
#include "app/tests/WatchScreensTable.h"

std::vector<WatchScreenRow> locationWatchScreenRows() {
    return {};
}
