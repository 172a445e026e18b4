#pragma once
// Tables of test cases that carry a `name`: the test is named after the case, and
// GoogleTest prints the case as that name (ctest listings, failures) instead of its bytes.
#include <ostream>
#include <string>

namespace benannt {

// GoogleTest finds a printer only beside the case type, so a test file makes this one
// visible there with `using benannt::PrintTo;`. Being more constrained than the
// library's own catch-all template, it wins wherever a case has a printable name.
template <typename Fall>
requires requires(const Fall& fall, std::ostream& os)
{
    os << fall.name;
}
void PrintTo(const Fall& fall, std::ostream* os)
{
    *os << fall.name;
}

// Name generator for INSTANTIATE_TEST_SUITE_P.
inline constexpr auto nachName = [](const auto& info) { return std::string(info.param.name); };

}  // namespace benannt
