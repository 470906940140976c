#pragma once

#include "tazucore_export.h"

#include <cstddef>
#include <stdexcept>
#include <string>

namespace tazu {

/// What every exception that the libraries throw for a mistake in their input has in common, next
/// to its standard type: the function that refused, and what it refused, kept apart, so that a
/// program can tell its user the problem in its own words without parsing what().
///
/// what() is where() + ": " + problem(), e.g. "tazu::SquarePiece: a piece needs at least one
/// square": where() is "tazu::SquarePiece", problem() "a piece needs at least one square".
/// Catch it as `const tazu::Error&`, or as the standard type (std::invalid_argument,
/// std::length_error, std::out_of_range) that BasicError below adds. (Header-only Matrix
/// throws a plain std::out_of_range.)
class TAZUCORE_EXPORT Error {
public:
    virtual ~Error();

    /// where() + ": " + problem().
    virtual const char* what() const noexcept = 0;
    /// The function that threw, as C++ names it, e.g. "tazu::TriangleGridBoard::hexagon";
    /// some name their arguments too, e.g. "tazu::Puzzle::piece_name(3)".
    std::string where() const;
    /// What is wrong, in words for a user, e.g. "side is 0, the board would have no triangles".
    std::string problem() const;

protected:
    /// where_length: the length of where() at the start of what().
    explicit Error(std::size_t where_length) noexcept
        : m_where_length(where_length)
    {
    }
    Error(const Error&) = default;
    Error& operator=(const Error&) = default;

private:
    // The text is kept once, in the standard exception's what(), whose copies cannot throw; so
    // the split is a length, not two more strings.
    std::size_t m_where_length;
};

/// An Error that is also the standard exception Standard, so that code which catches the
/// standard type (as before tazu::Error existed) still catches it.
template <class Standard> class TAZUCORE_EXPORT BasicError : public Standard, public Error {
public:
    BasicError(const std::string& where, const std::string& problem)
        : Standard(where + ": " + problem)
        , Error(where.size())
    {
    }

    const char* what() const noexcept final { return Standard::what(); }
};

using InvalidArgument = BasicError<std::invalid_argument>;
using LengthError = BasicError<std::length_error>;
using OutOfRange = BasicError<std::out_of_range>;

// Instantiated once, in the library, so that every module shares their type information.
extern template class BasicError<std::invalid_argument>;
extern template class BasicError<std::length_error>;
extern template class BasicError<std::out_of_range>;

} // namespace tazu
