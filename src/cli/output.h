#pragma once

// Where a command writes its result.

#include "interrupts.h"

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace tazu::cli {

/// Standard output, or a file replaced only once the result is complete: the result goes to a
/// new file in the same folder, renamed over the file by commit(). A failed or interrupted run
/// leaves the file as it was, and runs writing the same file never mix their outputs.
class Output {
public:
    /// Standard output for "" or "-". Else a new file beside path, which interrupts removes if
    /// a signal ends the program. Throws UsageError for a path that cannot be written, or that
    /// is the same file as one of inputs (by device and inode: any name of it).
    Output(const std::string& path, const std::vector<std::string>& inputs, Interrupts& interrupts);
    /// Removes the new file unless committed.
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    std::ostream& stream();
    /// Flushes, and puts the new file in place of path. Throws std::runtime_error when writing
    /// failed.
    void commit();

private:
    std::string m_path; ///< as given; "" for standard output
    std::string m_target; ///< the file the result replaces: path, its symbolic links followed
    std::string m_unfinished; ///< the new file until commit(); "" when writing to m_target
    std::ofstream m_file;
    Interrupts& m_interrupts;
};

} // namespace tazu::cli
