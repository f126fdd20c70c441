// The per-frame scheduler: node updates and named timers, run once per frame by the director.
// A callback scheduled during a frame first runs on the next frame; one removed during a frame
// is marked and swept afterwards, so callbacks may add and remove freely.
#pragma once

#include <functional>
#include <string>
#include <vector>

class Node;

class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs while `target` is running and not paused (a null target always runs).
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    void schedule(std::function<void(float)> callback, Node* target, const std::string& key, float interval,
                  unsigned repeat, float delay);
    void unschedule(const std::string& key, Node* target);
    void unscheduleAllForTarget(Node* target);
    void unscheduleAll();
    [[nodiscard]] bool isScheduled(const std::string& key, const Node* target) const;
    [[nodiscard]] bool isUpdateScheduled(const Node* target) const;

    // Time scale for every callback (1 = real time); the game keeps it at 1.
    void setTimeScale(float scale) { m_timeScale = scale; }
    [[nodiscard]] float getTimeScale() const { return m_timeScale; }

    void update(float dt);

private:
    struct Entry {
        Node* target = nullptr;
        std::string key;  // empty for a node update
        std::function<void(float)> callback;
        float interval = 0.0f;
        unsigned repeat = 0;
        float delay = 0.0f;
        float elapsed = 0.0f;
        unsigned executed = 0;
        bool delayDone = false;
        bool isUpdate = false;
        bool dead = false;
    };

    [[nodiscard]] Entry* find(const Node* target, const std::string& key, bool isUpdate);
    [[nodiscard]] const Entry* find(const Node* target, const std::string& key, bool isUpdate) const;
    void runEntry(std::size_t index, float dt);
    void sweep();

    std::vector<Entry> m_entries;
    bool m_updating = false;
    float m_timeScale = 1.0f;
};
