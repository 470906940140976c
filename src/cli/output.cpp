#include "output.h"

#include "inputs.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace tazu::cli {

namespace {

std::string error_text() { return std::strerror(errno); }

} // namespace

Output::Output(
    const std::string& path, const std::vector<std::string>& inputs, Interrupts& interrupts)
    : m_interrupts(interrupts)
{
    if (path.empty() || path == "-")
        return;
    m_path = path;
    m_target = path;
    struct stat existing { };
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists) {
        for (const std::string& input : inputs) {
            struct stat read { };
            if (::stat(input.c_str(), &read) == 0 && read.st_dev == existing.st_dev
                && read.st_ino == existing.st_ino)
                throw UsageError("-o " + path + ": that is the input file '" + input
                    + "'; write the result elsewhere");
        }
        if (!S_ISREG(existing.st_mode)) {
            // A device or a pipe (/dev/null, /dev/stdout): nothing to replace, write to it.
            m_file.open(path, std::ios::binary);
            if (!m_file)
                throw UsageError("cannot write '" + path + "': " + error_text());
            return;
        }
        // Replace the file a symbolic link names, not the link.
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved))
            m_target = resolved;
    }
    std::string name = m_target + ".tazu-XXXXXX";
    const int descriptor = ::mkstemp(name.data());
    if (descriptor < 0)
        throw UsageError("cannot write '" + path + "': " + error_text());
    // The new file takes the permissions that the file it replaces has, or that a new file
    // gets (mkstemp makes it private).
    mode_t mode = 0;
    if (exists) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(descriptor, mode);
    ::close(descriptor);
    m_interrupts.remove_on_exit(name);
    m_file.open(name, std::ios::binary | std::ios::trunc);
    if (!m_file) {
        const std::string reason = error_text();
        m_interrupts.remove_on_exit("");
        ::unlink(name.c_str());
        throw UsageError("cannot write '" + path + "': " + reason);
    }
    m_unfinished = name;
}

Output::~Output()
{
    if (m_unfinished.empty())
        return;
    m_interrupts.remove_on_exit("");
    m_file.close();
    ::unlink(m_unfinished.c_str());
}

std::ostream& Output::stream() { return m_path.empty() ? std::cout : m_file; }

void Output::commit()
{
    const std::string name = m_path.empty() ? "standard output" : "'" + m_path + "'";
    stream().flush();
    if (!m_path.empty())
        m_file.close();
    if (!stream())
        throw std::runtime_error("cannot write " + name);
    if (m_unfinished.empty())
        return;
    if (::rename(m_unfinished.c_str(), m_target.c_str()) != 0)
        throw std::runtime_error("cannot write " + name + ": " + error_text());
    m_interrupts.remove_on_exit("");
    m_unfinished.clear();
}

} // namespace tazu::cli
