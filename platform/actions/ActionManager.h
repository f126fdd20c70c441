// Runs every node's actions once per frame (before the node updates). It retains each running
// action and its node; a finished or stopped action is released after the frame's pass.
#pragma once

#include "platform/actions/Action.h"
#include "platform/base/RefPtr.h"
#include "platform/scene/Node.h"

#include <cstddef>
#include <vector>

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActions();
    [[nodiscard]] Action* getActionByTag(int tag, const Node* target) const;
    [[nodiscard]] std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    [[nodiscard]] std::size_t getNumberOfRunningActions() const;

    void update(float dt);

private:
    struct Entry {
        RefPtr<Action> action;
        RefPtr<Node> target;
        bool dead = false;
    };

    void kill(Entry& entry);
    void sweep();

    std::vector<Entry> m_entries;
    bool m_updating = false;
};
