// Node updates and timers with mark-and-sweep removal.
#include "platform/app/Scheduler.h"

#include "platform/scene/Node.h"

#include <algorithm>

namespace {

// Entries without a target count as active. For the others a stopped or paused node only holds its
// entries back: they stay in the list and their elapsed time stands still.
bool targetActive(const Node* target) {
    return target == nullptr || (target->isRunning() && !target->isPaused());
}

}  // namespace

// Linear search that skips dead entries, so a key removed earlier in the same frame counts as
// free. `isUpdate` keeps a node's update apart from a timer whose key is empty.
Scheduler::Entry* Scheduler::find(const Node* target, const std::string& key, bool isUpdate) {
    for (Entry& e : m_entries) {
        if (!e.dead && e.target == target && e.isUpdate == isUpdate && e.key == key) {
            return &e;
        }
    }
    return nullptr;
}

const Scheduler::Entry* Scheduler::find(const Node* target, const std::string& key, bool isUpdate) const {
    return const_cast<Scheduler*>(this)->find(target, key, isUpdate);
}

void Scheduler::scheduleUpdate(Node* target) {
    if (find(target, {}, true)) {
        return;
    }
    Entry e;
    e.target = target;
    e.isUpdate = true;
    m_entries.push_back(std::move(e));
}

void Scheduler::unscheduleUpdate(Node* target) {
    if (Entry* e = find(target, {}, true)) {
        e->dead = true;
    }
}

void Scheduler::schedule(std::function<void(float)> callback, Node* target, const std::string& key, float interval,
                         unsigned repeat, float delay) {
    // Scheduling a key again replaces its callback and restarts its timing.
    if (Entry* old = find(target, key, false)) {
        // Marked rather than overwritten: the replacement goes to the end of the list and, during
        // an update pass, waits for the next frame.
        old->dead = true;
    }
    Entry e;
    e.target = target;
    e.key = key;
    e.callback = std::move(callback);
    e.interval = std::max(0.0f, interval);
    e.repeat = repeat;
    e.delay = std::max(0.0f, delay);
    // Without a delay the first call comes after one full interval.
    e.delayDone = e.delay <= 0.0f;
    m_entries.push_back(std::move(e));
}

void Scheduler::unschedule(const std::string& key, Node* target) {
    if (Entry* e = find(target, key, false)) {
        e->dead = true;
    }
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    for (Entry& e : m_entries) {
        if (e.target == target) {
            e.dead = true;
            // Drops the pointer at once, since a dead entry can outlive its node until the sweep.
            e.target = nullptr;
            e.callback = nullptr;
        }
    }
    // Erasing during a pass would shift the indices that update() is walking.
    if (!m_updating) {
        sweep();
    }
}

void Scheduler::unscheduleAll() {
    for (Entry& e : m_entries) {
        e.dead = true;
    }
    if (!m_updating) {
        sweep();
    }
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    return find(target, key, false) != nullptr;
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    return find(target, {}, true) != nullptr;
}

void Scheduler::update(float dt) {
    dt *= m_timeScale;
    m_updating = true;
    // Entries appended by callbacks lie beyond `count` and wait for the next frame.
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        // `dead` is tested first because an earlier callback in this pass may have removed the
        // entry and its node.
        if (!m_entries[i].dead && targetActive(m_entries[i].target)) {
            runEntry(i, dt);
        }
    }
    m_updating = false;
    sweep();
}

void Scheduler::runEntry(std::size_t index, float dt) {
    // The vector may grow while a callback runs, so the entry is looked up again after it.
    if (m_entries[index].isUpdate) {
        Node* target = m_entries[index].target;
        // Held for the call: an update that removes its own node must not free it mid-call.
        target->retain();
        target->update(dt);
        target->release();
        return;
    }
    Entry& e = m_entries[index];
    e.elapsed += dt;
    if (!e.delayDone) {
        if (e.elapsed < e.delay) {
            return;
        }
        e.delayDone = true;
        e.elapsed = 0.0f;
    } else if (e.elapsed < e.interval) {
        return;
    }
    const float elapsed = e.interval > 0.0f ? e.elapsed : dt;
    // The excess carries over: with interval 0.5, firing at 0.6 leaves 0.1. A timer fires at most
    // once per frame, so a long frame is caught up over the following ones.
    e.elapsed = e.interval > 0.0f ? e.elapsed - e.interval : 0.0f;
    ++e.executed;
    // `repeat` counts the calls after the first: 0 fires once, 2 fires three times.
    const bool last = e.repeat != Node::kRepeatForever && e.executed > e.repeat;
    auto callback = e.callback;  // a copy: the callback may unschedule itself
    // Copied because `e` dangles if the callback schedules something and the vector reallocates.
    Node* target = e.target;
    if (last) {
        // Marked before the call, so the callback can schedule the same key again as a fresh
        // entry.
        e.dead = true;
    }
    if (target) {
        target->retain();
    }
    callback(elapsed);
    if (target) {
        target->release();
    }
}

void Scheduler::sweep() {
    std::erase_if(m_entries, [](const Entry& e) { return e.dead; });
}
