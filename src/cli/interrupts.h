#pragma once

// SIGINT and SIGTERM, turned from a sudden death into a clean end.

#include <atomic>
#include <csignal>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace tazu::cli {

/// Waits for SIGINT and SIGTERM (those not ignored from the start) on a thread of its own. While a
/// CancelOnSignal lives, a signal calls its function (a search's cancel) and the command ends
/// cleanly, telling received(); signals after that change nothing. At any other time the unfinished
/// output file is removed and the program ends at once with interrupted_status. One at a time, made
/// before any other thread.
class Interrupts {
public:
    /// Blocks both signals in the calling thread (and so in the threads it starts later) and
    /// starts waiting for them. Throws std::runtime_error, the mask restored, when the system
    /// starts no thread.
    Interrupts();
    /// Stops waiting and restores the calling thread's signal mask.
    ~Interrupts();
    Interrupts(const Interrupts&) = delete;
    Interrupts& operator=(const Interrupts&) = delete;

    /// The file to remove when a signal ends the program at once; "" for none.
    void remove_on_exit(const std::string& path);
    /// The signal that arrived, or 0.
    int received() const noexcept { return m_received.load(); }

private:
    friend class CancelOnSignal;
    void wait();

    sigset_t m_signals {}; ///< SIGINT and SIGTERM, unless the program started with them ignored
    int m_wake = 0; ///< one of m_signals, sent to the waiting thread to stop it; 0: no thread
    sigset_t m_old_mask {};
    std::atomic<int> m_received { 0 };
    std::atomic<bool> m_stopping { false };
    std::mutex m_mutex; ///< guards m_cancel, m_cancelled and m_remove
    std::function<void()> m_cancel;
    bool m_cancelled = false; ///< whether a signal has cancelled a search
    std::string m_remove;
    std::thread m_waiter;
};

/// While it lives, a signal calls cancel (from the waiting thread) instead of ending the
/// program.
class CancelOnSignal {
public:
    CancelOnSignal(Interrupts& interrupts, std::function<void()> cancel);
    ~CancelOnSignal();
    CancelOnSignal(const CancelOnSignal&) = delete;
    CancelOnSignal& operator=(const CancelOnSignal&) = delete;

private:
    Interrupts& m_interrupts;
};

/// The exit status after a signal, as a shell reports a program it ended: 128 + the signal's
/// number (130 for SIGINT, 143 for SIGTERM).
int interrupted_status(int signal);

/// "SIGINT" or "SIGTERM".
std::string signal_name(int signal);

} // namespace tazu::cli
