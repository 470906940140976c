#pragma once

#include <cassert>
#include <cstdint>
#include <stdexcept> // std::out_of_range
#include <string>
#include <vector>

namespace tazu {

/// A two-dimensional array of T with a width and a height fixed at construction.
///
/// Element (x, y) is column x of row y. Copies are deep and compare by value.
/// Preconditions are checked with assert(); where assertions are compiled out, at() still
/// never leaves the store: it throws std::out_of_range instead.
template <typename T> class Matrix {
public:
    using size_type = std::uint32_t;

    /// A matrix of height_ rows, each of width_ copies of value. Both sizes must be positive.
    Matrix(size_type width_, size_type height_, const T& value = T())
        : m_rows(make_rows(width_, height_, value))
    {
        assert(0 < height_);
        assert(0 < width_);
    }

    /// The number of columns; 0 for a matrix without rows, which only a build without
    /// assertions lets into being.
    size_type width() const noexcept
    {
        return m_rows.empty() ? 0 : static_cast<size_type>(m_rows.front().size());
    }
    /// The number of rows.
    size_type height() const noexcept { return static_cast<size_type>(m_rows.size()); }

    /// Element (x, y); x must be less than width() and y less than height().
    T& at(size_type x, size_type y)
    {
        check_cell(x, y);
        return m_rows[y][x].value;
    }
    /// Element (x, y); x must be less than width() and y less than height().
    const T& at(size_type x, size_type y) const
    {
        check_cell(x, y);
        return m_rows[y][x].value;
    }

    /// True when both have the same width and height and equal elements everywhere.
    bool operator==(const Matrix& other) const { return m_rows == other.m_rows; }
    /// The negation of operator==.
    bool operator!=(const Matrix& other) const { return !(*this == other); }

private:
    // Wrapping each element keeps std::vector<bool>'s packed bits out: every element is a real
    // T, so at() can return T& for every T.
    struct Cell {
        T value;
        bool operator==(const Cell& other) const { return value == other.value; }
    };
    using Row = std::vector<Cell>;

    static std::vector<Row> make_rows(size_type width, size_type height, const T& value)
    {
        // Without rows the store is empty, however wide the rows would have been: no row is
        // made, not even the one that the others would copy.
        if (height == 0)
            return {};
        return std::vector<Row>(height, Row(width, Cell { value }));
    }

    void check_cell(size_type x, size_type y) const
    {
        assert(x < width());
        assert(y < height());
        if (x >= width() || y >= height())
            throw std::out_of_range("tazu::Matrix::at(" + std::to_string(x) + ", "
                + std::to_string(y) + "): outside a matrix of width " + std::to_string(width())
                + " and height " + std::to_string(height()));
    }

    // Row-major: m_rows[y][x]. Every row has the same length.
    std::vector<Row> m_rows;
};

} // namespace tazu
