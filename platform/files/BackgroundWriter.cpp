// The save queue and its one worker thread; see BackgroundWriter.h.
#include "platform/files/BackgroundWriter.h"

#include <utility>

BackgroundWriter& BackgroundWriter::instance() {
    static BackgroundWriter s_writer;
    return s_writer;
}

BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void BackgroundWriter::setInline(bool inlineWrites) {
    flush();
    std::lock_guard lock(m_mutex);
    m_inline = inlineWrites;
}

void BackgroundWriter::submit(const std::string& path, std::vector<std::uint8_t> bytes, std::string label) {
    std::unique_lock lock(m_mutex);
    if (m_inline) {
        lock.unlock();
        write({path, std::move(bytes), std::move(label)});
        return;
    }
    bool replaced = false;
    for (Job& job : m_queue) {
        if (job.path == path) {
            job.bytes = std::move(bytes);
            job.label = std::move(label);
            replaced = true;
            break;
        }
    }
    if (!replaced) m_queue.push_back({path, std::move(bytes), std::move(label)});
    if (!m_thread.joinable()) m_thread = std::thread([this] { work(); });
    lock.unlock();
    m_wake.notify_one();
}

void BackgroundWriter::flush() {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

std::vector<BackgroundWriter::Outcome> BackgroundWriter::takeOutcomes() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_outcomes, {});
}

void BackgroundWriter::work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        // A normal exit still writes what was queued: it may be the last position played.
        if (m_queue.empty()) return;
        const Job job = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        lock.unlock();
        write(job);
        lock.lock();
        m_busy = false;
        if (m_queue.empty()) m_idle.notify_all();
    }
}

void BackgroundWriter::write(const Job& job) {
    Outcome outcome;
    outcome.path = job.path;
    outcome.label = job.label;
    outcome.written = FileUtils::instance().writeDataSafely(job.path, job.bytes.data(), job.bytes.size(), &outcome.result);
    report(std::move(outcome));
}

void BackgroundWriter::report(Outcome outcome) {
    std::lock_guard lock(m_mutex);
    // Nobody may be reading the outcomes (a tool without a screen); the newest are what count.
    if (m_outcomes.size() >= kKeptOutcomes) m_outcomes.erase(m_outcomes.begin());
    m_outcomes.push_back(std::move(outcome));
}
