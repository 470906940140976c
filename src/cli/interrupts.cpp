#include "interrupts.h"

#include <cstdlib>
#include <pthread.h>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace tazu::cli {

Interrupts::Interrupts()
{
    // A signal that the program was started with ignored (a background job's SIGINT) stays
    // ignored: waited for, it would arrive even so.
    sigemptyset(&m_signals);
    for (const int signal : { SIGINT, SIGTERM }) {
        struct sigaction action { };
        if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler != SIG_IGN) {
            sigaddset(&m_signals, signal);
            m_wake = signal;
        }
    }
    pthread_sigmask(SIG_BLOCK, &m_signals, &m_old_mask);
    if (m_wake == 0)
        return;
    try {
        m_waiter = std::thread([this] { wait(); });
    } catch (const std::system_error& error) {
        // Without the waiter a signal would end the program with its output half written.
        pthread_sigmask(SIG_SETMASK, &m_old_mask, nullptr);
        throw std::runtime_error(
            "cannot start a thread to wait for signals: " + error.code().message());
    }
}

Interrupts::~Interrupts()
{
    if (m_waiter.joinable()) {
        m_stopping.store(true);
        // Aimed at the waiting thread, which has it blocked: it only wakes sigwait.
        pthread_kill(m_waiter.native_handle(), m_wake);
        m_waiter.join();
    }
    pthread_sigmask(SIG_SETMASK, &m_old_mask, nullptr);
}

void Interrupts::remove_on_exit(const std::string& path)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_remove = path;
}

void Interrupts::wait()
{
    for (;;) {
        int signal = 0;
        if (sigwait(&m_signals, &signal) != 0)
            continue;
        if (m_stopping.load())
            return;
        const bool again = m_received.exchange(signal) != 0;
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_cancel) {
            m_cancel();
            m_cancelled = true;
            continue;
        }
        // The command is already ending for an earlier signal (tools such as timeout send one
        // to the program and one to its process group).
        if (again && m_cancelled)
            continue;
        if (!m_remove.empty())
            ::unlink(m_remove.c_str());
        static const char message[] = "tazu: interrupted\n";
        [[maybe_unused]] const ssize_t written
            = ::write(STDERR_FILENO, message, sizeof message - 1);
        std::_Exit(interrupted_status(signal));
    }
}

CancelOnSignal::CancelOnSignal(Interrupts& interrupts, std::function<void()> cancel)
    : m_interrupts(interrupts)
{
    const std::lock_guard<std::mutex> lock(m_interrupts.m_mutex);
    m_interrupts.m_cancel = std::move(cancel);
}

CancelOnSignal::~CancelOnSignal()
{
    const std::lock_guard<std::mutex> lock(m_interrupts.m_mutex);
    m_interrupts.m_cancel = nullptr;
}

int interrupted_status(int signal) { return 128 + signal; }

std::string signal_name(int signal)
{
    return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : std::to_string(signal);
}

} // namespace tazu::cli
