// Action stepping with mark-and-sweep removal.
#include "platform/actions/ActionManager.h"

#include "platform/actions/Action.h"
#include "platform/scene/Node.h"

// Runs actions from one list of entries, each pairing an action with its node. Removal has two
// stages: kill() marks an entry dead and stops its action, then sweep() drops the dead entries.
// While update() walks the list, sweep() does nothing, so removals made from inside a step only
// mark entries and the pass cleans up at its end. Lookups and counts skip dead entries, so a
// removed action disappears from them at once.
ActionManager::~ActionManager() {
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) {
        return;
    }
    Entry entry;
    entry.action = action;
    entry.target = target;
    m_entries.push_back(std::move(entry));
    action->startWithTarget(target);
}

// The flag is set before stop() runs, so a repeated kill of the same entry returns early and
// stop() is called once per entry.
void ActionManager::kill(Entry& entry) {
    if (entry.dead) {
        return;
    }
    entry.dead = true;
    entry.action->stop();
}

void ActionManager::removeAction(Action* action) {
    for (Entry& e : m_entries) {
        if (e.action == action && !e.dead) {
            kill(e);
        }
    }
    sweep();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (Entry& e : m_entries) {
        if (e.target == target) {
            kill(e);
        }
    }
    sweep();
}

// Removes at most one action, the earliest added live match; others with the same tag keep
// running.
void ActionManager::removeActionByTag(int tag, Node* target) {
    for (Entry& e : m_entries) {
        if (!e.dead && e.target == target && e.action->getTag() == tag) {
            kill(e);
            break;
        }
    }
    sweep();
}

void ActionManager::removeAllActions() {
    for (Entry& e : m_entries) {
        kill(e);
    }
    sweep();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const Entry& e : m_entries) {
        if (!e.dead && e.target.get() == target && e.action->getTag() == tag) {
            return e.action.get();
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    std::size_t n = 0;
    for (const Entry& e : m_entries) {
        n += (!e.dead && e.target.get() == target) ? 1 : 0;
    }
    return n;
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t n = 0;
    for (const Entry& e : m_entries) {
        n += e.dead ? 0 : 1;
    }
    return n;
}

void ActionManager::update(float dt) {
    m_updating = true;
    // Actions started by this pass (from a call inside a sequence) wait for the next frame.
    const std::size_t count = m_entries.size();
    // Indexing is deliberate: a step may add actions and reallocate the vector, which would
    // invalidate iterators and references.
    for (std::size_t i = 0; i < count; ++i) {
        if (m_entries[i].dead) {
            continue;
        }
        Node* target = m_entries[i].target.get();
        if (!target->isRunning() || target->isPaused()) {
            continue;
        }
        RefPtr<Action> action = m_entries[i].action;  // held: stepping may stop and drop it
        action->step(dt);
        // The step itself may have removed this action, in which case it has already been stopped.
        if (!m_entries[i].dead && action->isDone()) {
            kill(m_entries[i]);
        }
    }
    m_updating = false;
    sweep();
}

void ActionManager::sweep() {
    if (m_updating) {
        return;
    }
    // Releasing a node can destroy it, and its destructor calls back into this manager; so the
    // dead entries leave the list first and are released afterwards.
    std::vector<Entry> dead;
    std::vector<Entry> alive;
    for (Entry& e : m_entries) {
        (e.dead ? dead : alive).push_back(std::move(e));
    }
    // From here the list holds only live entries in their old order, so callbacks triggered by the
    // release below see a consistent list.
    m_entries.swap(alive);
    dead.clear();
}
