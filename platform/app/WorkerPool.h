// A small pool of worker threads for splitting one job into parts, used by the offscreen
// rasteriser to paint horizontal bands of a frame at once and by the texture cache to decode
// several pictures at once. run() returns when every part is done, the caller's thread taking
// parts too; start() leaves the parts to the workers. Parts must not touch unguarded shared state.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkerPool {
public:
    // `workers` extra threads (0: run everything on the caller's thread).
    explicit WorkerPool(unsigned workers);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Cores this process may run on (a CI runner may pin it to fewer than the machine has).
    [[nodiscard]] static unsigned usableCores();

    [[nodiscard]] unsigned parallelism() const { return static_cast<unsigned>(m_threads.size()) + 1; }
    // Calls part(0) ... part(count - 1), spread over the threads.
    void run(unsigned count, const std::function<void(unsigned)>& part);
    // Starts part(0) ... part(count - 1) on the worker threads and returns at once, leaving the
    // caller free for other work; finish() waits until every part is done. A started job must be
    // finished before the next run() or start(). Without workers, start() does the parts itself.
    void start(unsigned count, std::function<void(unsigned)> part);
    void finish();

private:
    void work();
    bool takePart(unsigned& index);

    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    const std::function<void(unsigned)>* m_part = nullptr;
    std::function<void(unsigned)> m_started;  // the job start() hands out
    unsigned m_count = 0;
    unsigned m_next = 0;
    unsigned m_finished = 0;
    unsigned m_generation = 0;
    bool m_stop = false;
};
