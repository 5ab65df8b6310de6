// A recorded session log read into what its replay does, off the GUI
// thread: the log is outside input, as large as its writer made it, and the
// GUI thread keeps serving every application meanwhile. The connections are
// made afterwards on the GUI thread, in the order the plan says.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

template<typename T>
class QPromise;

struct ReplayAction
{
    enum Kind {
        // The source's connection is made later, by its hello (version 2).
        Enter,
        // The source's connection is made now, with the text as its hello.
        Connect,
        // A step for the source's connection of the moment.
        Step,
        // The source's connection leaves the table.
        Leave,
    };
    Kind kind = Step;
    int source = 0;
    QString text;
    int delay = 0;
};

struct ReplayPlan
{
    enum Outcome {
        Read,
        // The file cannot be opened, or is no regular file any more.
        Unreadable,
        TooLarge,
        LineTooLong,
        TooManyConnections,
        Canceled,
    };
    // Far above any real recording: a log larger than this, or with a
    // longer line or message, is not replayed.
    static constexpr qint64 MaxFileBytes = qint64(1) << 30;
    static constexpr qint64 MaxLineBytes = 64 * 1024 * 1024;
    // Each replayed connection holds a front end and its View until it ends.
    static constexpr int MaxConnections = 1000;
    // The text of the step that ends its connection.
    static constexpr char EndStep[] = "END";

    Outcome outcome = Read;
    // 1, or 2 once a "LOGVERSION=2" line was read.
    int mode = 1;
    // The web-client versions an Omnivue log recorded, in their order.
    QStringList webClientVersions;
    QList<ReplayAction> actions;
    // The progress total: the delays of the steps (version 2) or one per
    // step, and one per end of a connection.
    qint64 count = 0;
};

// Reads the log at path with the given replay delay (-1: the recorded ones);
// stops early, Canceled, once the promise is.
void readReplayPlan(QPromise<ReplayPlan> &promise, const QString &path, int logTimeout);
