// The rows of the messages screens that work for a watch.
#include "app/tests/WatchScreensTable.h"

std::vector<WatchScreenRow> messagesWatchScreenRows() {
    return {};
}
