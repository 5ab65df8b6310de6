// A program a test starts, ended when the test is done with it: also when a
// check failed or a wait timed out before the end the test meant to reach.
// It is ended in order, by its process id: SIGTERM, then SIGKILL only when
// that does not end it in time. One started in a session of its own (a
// script, or a program that starts others) is ended with its whole process
// group, as a terminal ends its foreground job, so that nothing it started
// outlives the test. Should the test program itself die first (its
// watchdog, a crash), the program gets SIGTERM from the system.
//
// Start it from the test's main thread: the system's signal goes when the
// thread that started the program ends.
#pragma once

#include "processtable.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <utility>

#include <sys/prctl.h>
#include <unistd.h>

class TestProcess : public QProcess
{
public:
    enum Session { SameSession, OwnSession };

    explicit TestProcess(Session session = SameSession)
        : m_ownSession(session == OwnSession)
    {
        const pid_t test = ::getpid();
        setChildProcessModifier([test, own = m_ownSession] {
            if (own)
                ::setsid();
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            // The test ended before the line above: nobody would end this one.
            if (::getppid() != test)
                ::_exit(127);
        });
        QObject::connect(this, &QProcess::started, this, [this] { m_group = pid_t(processId()); });
    }
    ~TestProcess() override { end(); }

    // Ends the program (and its group) now; SIGTERM has msec to do it.
    void end(int msec = 30000)
    {
        if (!m_ownSession || m_group <= 0) {
            if (state() == NotRunning)
                return;
            terminate();
            if (!waitForFinished(msec))
                kill();
            waitForFinished(5000);
            return;
        }
        const pid_t group = std::exchange(m_group, 0);
        // An ended group's id may be another's by now.
        if (state() == NotRunning && !groupRuns(group))
            return;
        ::kill(-group, SIGTERM);
        QDeadlineTimer deadline(msec);
        if (state() != NotRunning)
            waitForFinished(int(qMax<qint64>(deadline.remainingTime(), 0)));
        while (groupRuns(group) && !deadline.hasExpired())
            QThread::msleep(20);
        if (state() != NotRunning || groupRuns(group)) {
            ::kill(-group, SIGKILL);
            waitForFinished(5000);
        }
    }

    // Whether a process of the group still runs (not counting those ended
    // and not yet collected by their parents).
    static bool groupRuns(pid_t group)
    {
        for (const ProcessEntry &process : processTable()) {
            if (process.group == group && process.state != 'Z')
                return true;
        }
        return false;
    }

private:
    bool m_ownSession = false;
    pid_t m_group = 0;
};
