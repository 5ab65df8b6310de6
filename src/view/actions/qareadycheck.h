// Test automation waits until a dialog or a menu takes input: the child named
// "qa_dialog_ready" or "qa_menu_ready" is performed once it and its parent are
// active and the focus lies in their window.
#pragma once

#include <QLatin1String>

class Node;
class View;

class QaReadyCheck
{
public:
    // The child's tag and name, such as "Action" and "qa_dialog_ready".
    QaReadyCheck(const char *tag, QLatin1String name);

    // After the owner's children were built, in test-automation mode: the
    // first child of that name is remembered and checked from the queue.
    void start(Node *owner);
    // The owner's timer event; false when it was not this check's.
    bool timerFired(Node *owner, int timerId);
    void stop(const View *view);

    int timerId() const { return m_timer; }
    int retries() const { return m_retries; }

private:
    void check(Node *owner);

    const char *m_tag;
    QLatin1String m_name;
    int m_timer = 0;
    int m_nodeId = -1;
    int m_retries = 0;
};
