// The dialog shown while the updater installs an update: it starts the
// updater, reads its report on a loopback channel and either counts down to
// the end of the client or, after a failure, starts the client again when
// closed. And the dialog that shows an update's result file at start.
#pragma once

#include "ui_updatebox.h"
#include "ui_updateresult.h"

#include "platform/socketowner.h"

#include <QDialog>
#include <QHash>
#include <QStringList>

class QSocketNotifier;
class QTcpServer;
class QTcpSocket;
class QTimer;

class UpdateBox : public QDialog, public Ui::UpdateBox
{
    Q_OBJECT

public:
    UpdateBox(const QString &patchFile, const QString &updater, const QStringList &arguments,
              bool elevate, Qt::WindowFlags flags = {});
    ~UpdateBox() override;

    // The updater's arguments in order; with elevation the paths are quoted
    // and the restart arguments that hold a space are quoted in place.
    static QStringList updaterArguments(quint16 port, int logLevel, const QString &installFolder,
                                        const QString &patchFile, QStringList *arguments,
                                        bool elevate);

    // Starts the updater (exec does it first); a start that fails shows the
    // failure at once.
    void startUpdater();

    const QStringList &arguments() const { return m_Arguments; }
    quint16 serverPort() const;
    int countDownLeft() const { return m_CountDown; }
    // The installation folder and the client program; by default the
    // parent of the program's folder and the running program.
    void setInstallationFolder(const QString &folder) { m_InstallFolder = folder; }
    void setClientProgram(const QString &program) { m_ClientProgram = program; }

public slots:
    int exec() override;
    // Starts the client again, then closes the dialog.
    void reject() override;
    void on_updateFinished(bool succeeded);
    void on_newConnection();
    void on_readyRead();
    bool startShellWithElevation(const QString &executable, const QStringList &args);

private slots:
    void countDown();
    void on_disconnected();

private:
    // UpdaterRunning: this user's end that no process holds any more while
    // the updater still runs; told once the updater has ended.
    enum class Origin { LiveUpdater, Updater, Stranger, Undecided, UpdaterRunning };
    // Whether the process at the other end is the updater this dialog
    // started; undecided while that cannot be told yet.
    Origin originOf(const SocketOwner::Ends &ends) const;
    void hear(QTcpSocket *socket);
    void refuse(QTcpSocket *socket, quint16 peerPort);
    void decideWaiting();
    // Watches the started updater's end; once it has ended nobody else may
    // report for it: the connections that came before are the last.
    void watchUpdaterEnd();
    void noticeUpdaterEnd();
    bool updaterEnded() const;

    QString m_PatchFile;
    QString m_Updater;
    QStringList m_Arguments;
    bool m_Elevate = false;
    QTcpServer *m_Server = nullptr;
    int m_CountDown = 5;
    QString m_InstallFolder;
    QString m_ClientProgram;
    // The tail of each connection's report not yet matched, so that a
    // marker cut between two reads is still found.
    QHash<QTcpSocket *, QString> m_Pending;
    bool m_Finished = false;
    qint64 m_UpdaterPid = 0;
    // Connections not yet told apart, with the times they were looked at:
    // one whose peer closed its end while the updater still runs is the
    // updater's once it has ended, a stranger's if the updater's live
    // connection comes first.
    struct Waiting
    {
        SocketOwner::Ends ends;
        int checks = 0;
    };
    QHash<QTcpSocket *, Waiting> m_Waiting;
    bool m_HeardLiveUpdater = false;
    QTimer *m_WaitingCheck = nullptr;
    bool m_UpdaterEnded = false;
    int m_UpdaterEndFd = -1;
    QSocketNotifier *m_UpdaterEndNotifier = nullptr;
    QTimer *m_UpdaterEndCheck = nullptr;
};

class UpdateResult : public QDialog, public Ui::UpdateResult
{
    Q_OBJECT

public:
    UpdateResult(QWidget *parent, const QString &resultFile);

    // Shows the file's text; false when it does not open.
    bool loadResultFile();

public slots:
    // Shows the file's text and runs the dialog; 0 without showing anything
    // when the file does not open.
    int exec() override;
    void on_m_OKPushButton_clicked();

private:
    QString m_ResultFile;
};

// The update's hand-over at the end of the program: copies the updater
// from the application folder beside the archive; the copy's path, empty
// when the archive is gone or the copy fails.
QString copyUpdaterBeside(const QString &archive, const QString &applicationFolder);
// The updater's file name in the application folder.
QString updaterFileName();
