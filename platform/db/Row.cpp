/*
 * Looks up one column by position; past the end answers absent.
 */
#include "platform/db/Row.h"

namespace db {

const Row::Column& Row::column(std::size_t index) const {
    static const Column absent;
    return index < columns_.size() ? columns_[index] : absent;
}

} // namespace db
