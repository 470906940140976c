#pragma once

// The check that a file the command wrote (a checkpoint, a part's result) is read back as it was
// written: FNV-1a, 64 bits, of its bytes. It catches damage and edits, not forgery (the files are
// the user's own).

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

namespace tazu::cli {

class ContentDigest {
public:
    void add(std::string_view bytes) noexcept
    {
        for (const char byte : bytes) {
            m_hash ^= static_cast<unsigned char>(byte);
            m_hash *= 0x100000001b3;
        }
    }

    /// Adds the first `bytes` bytes of the file at path; false when it is shorter or unreadable.
    bool add_file(const std::string& path, std::uint64_t bytes)
    {
        std::ifstream file(path, std::ios::binary);
        std::string chunk(std::size_t(1) << 16, '\0');
        while (bytes > 0 && file) {
            const auto wanted = std::streamsize(std::min<std::uint64_t>(bytes, chunk.size()));
            file.read(chunk.data(), wanted);
            add(std::string_view(chunk.data(), std::size_t(file.gcount())));
            bytes -= std::uint64_t(file.gcount());
        }
        return bytes == 0;
    }

    /// The digest as 16 lowercase hexadecimal digits.
    std::string hex() const
    {
        static const char digits[] = "0123456789abcdef";
        std::string text(16, '0');
        for (int i = 0; i < 16; ++i)
            text[std::size_t(i)] = digits[m_hash >> (60 - 4 * i) & 0xf];
        return text;
    }

private:
    std::uint64_t m_hash = 0xcbf29ce484222325;
};

} // namespace tazu::cli
