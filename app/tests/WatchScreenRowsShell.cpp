// The rows of the shell screens that work for a watch.
#include "app/tests/WatchScreensTable.h"

std::vector<WatchScreenRow> shellWatchScreenRows() {
    return {};
}
