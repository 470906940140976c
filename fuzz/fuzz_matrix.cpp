// Fuzzes Matrix built without assertions, as a release build uses it: fuzzed sizes (including
// those the assertions forbid), reads and writes inside and outside, copies, assignments and
// comparisons, against a flat vector. Outside the matrix, at() must throw std::out_of_range.
// This target is compiled with NDEBUG.

#include "fuzz_support.h"
#include "matrix.h"

#include <cstdint>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#ifndef NDEBUG
#error "fuzz_matrix checks Matrix as built without assertions: compile it with NDEBUG"
#endif

using tazu::Matrix;
using tazu::fuzz::fail;

namespace {

using size_type = Matrix<int>::size_type;

// The bound on the elements (and rows) that one matrix may allocate.
constexpr std::uint64_t max_elements = std::uint64_t(1) << 12;
constexpr int max_operations = 64;
constexpr size_type size_max = std::numeric_limits<size_type>::max();

// What the matrix must hold: width 0 when it has no rows, elements row by row.
template <typename T> class Model {
public:
    Model(size_type width, size_type height, const T& value)
        : m_width(height == 0 ? 0 : width)
        , m_height(height)
        , m_elements(std::size_t(m_width) * height, value)
    {
    }

    size_type width() const { return m_width; }
    size_type height() const { return m_height; }
    bool contains(size_type x, size_type y) const { return x < m_width && y < m_height; }
    T& at(size_type x, size_type y) { return m_elements[std::size_t(y) * m_width + x]; }
    const T& at(size_type x, size_type y) const { return m_elements[std::size_t(y) * m_width + x]; }

    bool operator==(const Model& other) const
    {
        return m_height == other.m_height
            && (m_height == 0 || (m_width == other.m_width && m_elements == other.m_elements));
    }

private:
    size_type m_width;
    size_type m_height;
    std::vector<T> m_elements;
};

std::string to_text(size_type width, size_type height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

// Sizes whose allocation stays within max_elements: small ones, one long row or column, or any
// that fit.
std::pair<size_type, size_type> fuzzed_sizes(FuzzedDataProvider& input)
{
    switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0:
        return { input.ConsumeIntegralInRange<size_type>(0, 9),
            input.ConsumeIntegralInRange<size_type>(0, 9) };
    case 1: {
        const auto length = input.ConsumeIntegralInRange<size_type>(0, max_elements);
        const auto breadth = input.ConsumeIntegralInRange<size_type>(0, 2);
        return input.ConsumeBool() ? std::pair { length, breadth } : std::pair { breadth, length };
    }
    default: {
        const size_type width = tazu::fuzz::interesting_uint32(input);
        const size_type height = tazu::fuzz::interesting_uint32(input);
        // A matrix without rows holds no element, whatever its width.
        const std::uint64_t elements = height == 0 ? 0 : std::uint64_t(width) * height;
        if (height <= max_elements && elements <= max_elements)
            return { width, height };
        return { width % 17, height % 17 };
    }
    }
}

size_type fuzzed_coordinate(FuzzedDataProvider& input, size_type size)
{
    switch (input.ConsumeIntegralInRange(0, 7)) {
    case 0:
    case 1:
    case 2:
        return size == 0 ? 0 : input.ConsumeIntegralInRange<size_type>(0, size - 1);
    case 3:
        return size - 1; // size_max for an empty side
    case 4:
        return size;
    case 5:
        return size + 1;
    case 6:
        return input.PickValueInArray({ size_max, size_max - 1, size_type(1) << 31 });
    default:
        return tazu::fuzz::interesting_uint32(input);
    }
}

template <typename T> T fuzzed_value(FuzzedDataProvider& input);

template <> int fuzzed_value<int>(FuzzedDataProvider& input)
{
    return input.ConsumeIntegral<int>();
}

template <> std::string fuzzed_value<std::string>(FuzzedDataProvider& input)
{
    return input.ConsumeRandomLengthString(20);
}

template <typename T>
void check_sizes(const Matrix<T>& matrix, const Model<T>& model, const std::string& context)
{
    if (matrix.width() != model.width() || matrix.height() != model.height())
        fail(context + ": the matrix is " + to_text(matrix.width(), matrix.height()) + ", not "
            + to_text(model.width(), model.height()));
}

template <typename T>
void check_elements(const Matrix<T>& matrix, const Model<T>& model, const std::string& context)
{
    check_sizes(matrix, model, context);
    for (size_type y = 0; y < model.height(); ++y)
        for (size_type x = 0; x < model.width(); ++x)
            if (matrix.at(x, y) != model.at(x, y))
                fail(context + ": element (" + std::to_string(x) + ", " + std::to_string(y)
                    + ") differs");
}

// Calls at(x, y) on a matrix that does not have that element: it must throw std::out_of_range
// that names the function and the cell.
template <typename Access>
void check_outside(Access&& access, size_type x, size_type y, const std::string& context)
{
    const std::string call
        = "tazu::Matrix::at(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    try {
        access();
    } catch (const std::out_of_range& error) {
        if (std::string(error.what()).rfind(call, 0) != 0)
            fail(context + ": " + call + " threw \"" + error.what() + "\"");
        return;
    }
    fail(context + ": " + call + " did not throw std::out_of_range");
}

template <typename T>
void check_equality(
    const Matrix<T>& a, const Matrix<T>& b, bool expected, const std::string& context)
{
    if (!((a == b) == expected && (b == a) == expected && (a != b) == !expected
            && (b != a) == !expected))
        fail(context
            + (expected ? ": equal matrices compare unequal"
                        : ": different matrices compare equal"));
}

template <typename T> void fuzz_matrices(FuzzedDataProvider& input)
{
    const auto [width, height] = fuzzed_sizes(input);
    const bool default_value = input.ConsumeBool();
    const T value = default_value ? T() : fuzzed_value<T>(input);
    const std::string name = "Matrix(" + to_text(width, height) + ")";
    Matrix<T> matrix = default_value ? Matrix<T>(width, height) : Matrix<T>(width, height, value);
    Model<T> model(width, height, value);
    check_elements(matrix, model, name);

    for (int step = 0; step < max_operations && input.remaining_bytes() > 0; ++step) {
        const size_type x = fuzzed_coordinate(input, model.width());
        const size_type y = fuzzed_coordinate(input, model.height());
        switch (input.ConsumeIntegralInRange(0, 4)) {
        case 0: { // write
            const T element = fuzzed_value<T>(input);
            if (model.contains(x, y)) {
                matrix.at(x, y) = element;
                model.at(x, y) = element;
                if (matrix.at(x, y) != element)
                    fail(name + ": a written element reads back wrong");
            } else {
                check_outside([&] { matrix.at(x, y) = element; }, x, y, name);
            }
            break;
        }
        case 1: { // read
            const Matrix<T>& view = matrix;
            if (!model.contains(x, y))
                check_outside([&] { return view.at(x, y); }, x, y, name + " (const)");
            else if (view.at(x, y) != model.at(x, y))
                fail(name + ": an element reads wrong");
            break;
        }
        case 2: { // a deep copy, equal until one of them changes
            Matrix<T> copy(matrix);
            check_equality(copy, matrix, true, name + ", a copy");
            if (model.contains(x, y)) {
                const T element = fuzzed_value<T>(input);
                copy.at(x, y) = element;
                if (matrix.at(x, y) != model.at(x, y))
                    fail(name + ": writing to a copy changed it");
                check_equality(copy, matrix, element == model.at(x, y), name + ", a changed copy");
            }
            break;
        }
        case 3: { // another matrix, compared, then assigned this one
            const auto [other_width, other_height] = fuzzed_sizes(input);
            const T other_value = fuzzed_value<T>(input);
            Matrix<T> other(other_width, other_height, other_value);
            const Model<T> other_model(other_width, other_height, other_value);
            check_sizes(other, other_model, "another matrix");
            check_equality(other, matrix, other_model == model,
                name + " and Matrix(" + to_text(other_width, other_height) + ")");
            if (input.ConsumeBool()) {
                other = matrix;
            } else {
                Matrix<T> copy(matrix);
                other = std::move(copy);
            }
            check_sizes(other, model, name + " assigned");
            check_equality(other, matrix, true, name + " assigned");
            break;
        }
        default: { // moved into a new matrix and back
            Matrix<T> moved(std::move(matrix));
            check_sizes(moved, model, name + " moved");
            matrix = std::move(moved);
            check_sizes(matrix, model, name + " moved back");
            break;
        }
        }
    }
    check_elements(matrix, model, name + " at the end");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    try {
        if (input.ConsumeBool())
            fuzz_matrices<int>(input);
        else
            fuzz_matrices<std::string>(input);
    } catch (const std::exception& error) {
        fail(std::string("unexpected exception: ") + error.what());
    }
    return 0;
}
