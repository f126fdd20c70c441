// Worker threads that share out the parts of a job.
#include "platform/app/WorkerPool.h"

#include <algorithm>

#ifdef __linux__
#include <sched.h>
#endif

unsigned WorkerPool::usableCores() {
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
    }
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

WorkerPool::WorkerPool(unsigned workers) {
    for (unsigned i = 0; i < workers; ++i) {
        m_threads.emplace_back([this] { work(); });
    }
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads) {
        t.join();
    }
}

bool WorkerPool::takePart(unsigned& index) {
    if (!m_part || m_next >= m_count) {
        return false;
    }
    index = m_next++;
    return true;
}

void WorkerPool::run(unsigned count, const std::function<void(unsigned)>& part) {
    if (count == 0) {
        return;
    }
    if (m_threads.empty() || count == 1) {
        for (unsigned i = 0; i < count; ++i) {
            part(i);
        }
        return;
    }
    std::unique_lock lock(m_mutex);
    m_part = &part;
    m_count = count;
    m_next = 0;
    m_finished = 0;
    ++m_generation;
    m_wake.notify_all();
    unsigned index = 0;
    while (takePart(index)) {
        lock.unlock();
        part(index);
        lock.lock();
        ++m_finished;
    }
    m_done.wait(lock, [this] { return m_finished == m_count; });
    m_part = nullptr;
}

void WorkerPool::start(unsigned count, std::function<void(unsigned)> part) {
    if (m_threads.empty()) {
        for (unsigned i = 0; i < count; ++i) {
            part(i);
        }
        return;
    }
    if (count == 0) {
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_started = std::move(part);
        m_part = &m_started;
        m_count = count;
        m_next = 0;
        m_finished = 0;
        ++m_generation;
    }
    m_wake.notify_all();
}

void WorkerPool::finish() {
    std::unique_lock lock(m_mutex);
    if (m_part != &m_started) {
        return;
    }
    m_done.wait(lock, [this] { return m_finished == m_count; });
    m_part = nullptr;
    m_started = nullptr;
}

void WorkerPool::work() {
    unsigned seen = 0;
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [&] { return m_stop || (m_generation != seen && m_part); });
        if (m_stop) {
            return;
        }
        seen = m_generation;
        unsigned index = 0;
        while (takePart(index)) {
            const auto* part = m_part;
            lock.unlock();
            (*part)(index);
            lock.lock();
            if (++m_finished == m_count) {
                m_done.notify_one();
            }
        }
    }
}
