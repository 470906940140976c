// Breaks the precondition of tazu::Matrix named on the command line, with assertions on.
// CTest runs it once per case and expects the assertion to end it (see expect_abort.cmake).
#undef NDEBUG

#include "matrix.h"

#include <functional>
#include <map>
#include <string>

namespace {

using Matrix = tazu::Matrix<int>;

const std::map<std::string, std::function<void()>> violations {
    { "zero_width_and_height", [] { Matrix(0, 0, 0); } },
    { "zero_height", [] { Matrix(3, 0, 0); } },
    { "zero_height_largest_width", [] { Matrix(0xFFFFFFFF, 0, 0); } },
    { "zero_width", [] { Matrix(0, 3, 0); } },
    { "column_at_width", [] { Matrix(2, 3, 0).at(2, 1) = 1; } },
    { "row_at_height", [] { Matrix(2, 3, 0).at(0, 3) = 1; } },
    { "column_and_row_outside", [] { Matrix(2, 3, 0).at(2, 3) = 1; } },
    { "const_column_at_width",
        [] {
            const Matrix matrix(2, 3, 0);
            static_cast<void>(matrix.at(2, 1));
        } },
    { "const_row_at_height",
        [] {
            const Matrix matrix(2, 3, 0);
            static_cast<void>(matrix.at(0, 3));
        } },
};

} // namespace

int main(int argc, char** argv)
{
    const auto violation = violations.find(argc > 1 ? argv[1] : "");
    if (violation == violations.end())
        return 2;
    violation->second();
    return 0; // the precondition went unnoticed
}
