/*
 * Keeps one replaceable table builder in a function-local static; the setter returns the previous
 * one, possibly empty, so callers can restore it.
 */
#include "preview/table_builder_seam.h"

namespace velmora::preview {

namespace {
TableBuilder& builderSlot() {
    static TableBuilder builder;
    return builder;
}
}  // namespace

TableBuilder setTableBuilder(TableBuilder builder) {
    auto previous = std::move(builderSlot());
    builderSlot() = std::move(builder);
    return previous;
}
const TableBuilder& tableBuilder() { return builderSlot(); }

}  // namespace velmora::preview
