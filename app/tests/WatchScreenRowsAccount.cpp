// The rows of the account screens that work for a watch.
#include "app/tests/WatchScreensTable.h"

std::vector<WatchScreenRow> accountWatchScreenRows() {
    return {};
}
