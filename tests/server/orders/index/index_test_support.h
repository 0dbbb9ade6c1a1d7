// Helpers shared by the order index tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/error/error.h"
#include "host/value/raise.h"
#include "host/value/usual.h"
#include "server/orders/index/order_index.h"
#include "server/orders/index/order_index_builder.h"

namespace qvtest {

using qv::orders::OrderIndex;
using qv::orders::OrderIndexBuilder;
using qv::orders::OrderOptions;
using qv::orders::RowId;
using qv::orders::RowState;

// The elements in the order's direction, as "r2{4,3} r3 r1": each element's
// row with its duplicate list.
std::string describe(const OrderIndex& index);

// Builds an index with the builder from keys given for rows 1, 2, 3, ...
OrderIndex buildFromKeys(OrderOptions options, const std::vector<host::Usual>& keys);

// The host error raised by `action`; fails the test when nothing is raised.
host::Ref<host::Error> raisedBy(const std::function<void()>& action);

// Same kind, value and (for FLOAT) display form.
bool sameUsual(const host::Usual& a, const host::Usual& b);

}  // namespace qvtest
