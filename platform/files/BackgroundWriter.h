// Saves off the main thread: the frame that asks for a save only hands over its bytes, and one
// worker thread writes them through FileUtils::writeDataSafely (about 8 ms each, mostly waiting
// for the disk) in the order they were asked for. A save asked for while an earlier one of the
// same file still waits its turn takes that one's place in the queue, so a burst of moves writes
// the newest bytes once and the order between files stays as asked.
#pragma once

#include "platform/files/FileUtils.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class BackgroundWriter {
public:
    struct Outcome {
        std::string path;
        std::string label;  // as given to submit
        bool written = false;
        FileUtils::SafeWriteResult result;
    };

    // The process-wide writer; its thread starts with the first save and is joined, after the
    // last queued save, when the process exits normally.
    static BackgroundWriter& instance();
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // Queues a whole-file save of `bytes` at `path`; `label` comes back with its outcome.
    void submit(const std::string& path, std::vector<std::uint8_t> bytes, std::string label = {});
    // Returns once every save queued so far has been written or has failed. Anything that
    // writes one of the same files directly calls this first, so that no older queued bytes
    // can land over what it writes.
    void flush();
    // Adds an outcome learnt later than its save: in a browser a save lasts once the copy of the
    // files to the page's storage has worked, which ends after the save has returned.
    void report(Outcome outcome);
    // The outcomes of the saves finished since the last call, oldest first.
    [[nodiscard]] std::vector<Outcome> takeOutcomes();
    // With `inlineWrites`, submit writes at once on the caller's thread (for a build without
    // threads, and for tests that check a file right after the frame that saved it).
    void setInline(bool inlineWrites);

private:
    BackgroundWriter() = default;
    static constexpr std::size_t kKeptOutcomes = 64;

    struct Job {
        std::string path;
        std::vector<std::uint8_t> bytes;
        std::string label;
    };
    void work();
    void write(const Job& job);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_queue;
    std::vector<Outcome> m_outcomes;
    std::thread m_thread;
    bool m_busy = false;
    bool m_stop = false;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    bool m_inline = true;  // a build without threads writes each save at once
#else
    bool m_inline = false;
#endif
};
