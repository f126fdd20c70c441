// Target bookkeeping shared by every action.
#include "platform/actions/Action.h"

void Action::startWithTarget(Node* target) {
    m_target = target;
}

void Action::stop() {
    m_target = nullptr;
}
