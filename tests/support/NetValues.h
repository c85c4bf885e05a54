// Reading one value of a reply in a test: the value, or a failure of the test that says why it could not be read.
#pragma once

#include <gtest/gtest.h>

#include <source_location>

#include "engine/base/Result.h"

namespace test_support {

/// The value `read` holds; a test failure at the caller's line with the reader's error (and T{}) when it holds none.
template <class T>
T ReadValue(const engine::Result<T>& read, std::source_location where = std::source_location::current()) {
    if (read.Ok()) return *read;
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << "reply value: " << read.Error();
    return T{};
}

} // namespace test_support
