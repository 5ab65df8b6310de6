// Shows the top-level widgets of one application in passes run as queued
// calls of the View's timer registry, once the event loop is idle: the
// current window last, MDI children maximised together, each window with its
// stored size and requested state; windows younger than 800 ms wait while a
// front call is unanswered; widgets that asked for it get their size fixed.
#pragma once

#include "view/core/node.h"

#include <QList>
#include <QObject>

class SizeFixable;
class View;

class ShowScheduler : public QObject
{
    Q_OBJECT

public:
    // A window younger than this waits while a front call is unanswered.
    static constexpr qint64 FrontCallGuardMsecs = 800;
    static constexpr int RetryMsecs = 50;

    explicit ShowScheduler(View *view);
    ~ShowScheduler() override;

    void show(const NodePointer &node);
    void addToBeShown(const NodePointer &node);
    void removeToBeShown(const NodePointer &node);
    void addSizeFixable(SizeFixable *widget);
    void removeSizeFixable(SizeFixable *widget);
    void setPendingCurrent(const NodePointer &node);
    void setPendingFocusWindow(const NodePointer &node);
    bool isToBeShown(const NodePointer &node) const;
    bool isBusy() const { return m_passCallId != 0 || m_retryTimerId != 0; }
    // ControllerUI held key events back until a window is shown: flush it
    // when the scheduler becomes idle.
    void setFlushWanted(bool on) { m_flushWanted = on; }
    bool flushWanted() const { return m_flushWanted; }

    const QList<NodePointer> &toBeShown() const { return m_toBeShown; }
    const QList<SizeFixable *> &sizeFixables() const { return m_sizeFixables; }
    const NodePointer &pendingCurrent() const { return m_pendingCurrent; }
    const NodePointer &pendingFocusWindow() const { return m_pendingFocusWindow; }
    int passCallId() const { return m_passCallId; }
    int retryTimerId() const { return m_retryTimerId; }

signals:
    void schedulingPerformed();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void schedulePass();
    void performShowPass();
    void showQueued();
    bool showQueuedWindows();
    bool parentShownInPass(const NodePointer &window, const QList<NodePointer> &shown);
    bool showNode(const NodePointer &node);
    bool frontCallGuardHolds(qint64 creationTime, bool anyModule) const;
    void restartRetryTimer(int line);
    void fixSizes();
    void finishIfIdle();
    void endOfScheduling();
    NodePointer currentWindow() const;
    void reportWrongFlag(const NodePointer &node, int line);

    View *m_view;
    int m_passCallId = 0;
    int m_retryTimerId = 0;
    bool m_flushWanted = false;
    QList<SizeFixable *> m_sizeFixables;
    QList<NodePointer> m_toBeShown;
    NodePointer m_pendingCurrent;
    NodePointer m_pendingFocusWindow;
};
