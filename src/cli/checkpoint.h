#pragma once

// The checkpoint file of `tazu solve --checkpoint FILE`: a search's state, and how far the
// solutions file had got, saved so that a kill or a power cut at any moment leaves the last
// complete state.

#include "puzzle.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tazu::cli {

struct Checkpoint {
    SearchState state;
    /// What the run writes: "count", or the format of the solutions ("text", "json") written
    /// to the -o file; resuming needs the same.
    std::string writes;
    /// The bytes of the unfinished -o file that hold the solutions of the finished subtrees.
    std::uint64_t output_bytes = 0;
};

/// The checkpoint that text holds, as read from FILE (path). Throws UsageError, naming it, for
/// text that is not a checkpoint or is damaged (it carries a checksum).
Checkpoint checkpoint_from_text(const std::string& text, const std::string& path);
/// The text of the checkpoint's file: one line of JSON, with its checksum.
std::string checkpoint_text(const Checkpoint& checkpoint);

/// The checkpoint in FILE; nullopt when there is no such file. Throws UsageError, naming it, for
/// a directory, one of the run's input files (inputs, by device and inode), a file that cannot be
/// read, is not a checkpoint, or is damaged (it carries a checksum).
std::optional<Checkpoint> read_checkpoint(
    const std::string& path, const std::vector<std::string>& inputs);

/// Throws UsageError, naming FILE, when write_checkpoint could not write it (its directory is
/// missing or cannot be written): a search checks before it starts, not at its first save.
void check_checkpoint_writable(const std::string& path);

/// Replaces FILE with the checkpoint atomically: written to a new file beside it, flushed to
/// the disk, renamed over it. Throws std::runtime_error when that fails; FILE is then as it was.
void write_checkpoint(const std::string& path, const Checkpoint& checkpoint);

} // namespace tazu::cli
