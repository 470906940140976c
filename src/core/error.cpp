#include "error.h"

namespace tazu {

Error::~Error() = default;

std::string Error::where() const { return std::string(what(), m_where_length); }

std::string Error::problem() const
{
    return what() + m_where_length + 2; // past where and ": "
}

template class BasicError<std::invalid_argument>;
template class BasicError<std::length_error>;
template class BasicError<std::out_of_range>;

} // namespace tazu
