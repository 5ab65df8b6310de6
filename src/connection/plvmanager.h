// Runs the report viewer program (quillet) as a local server for the report
// streams that runtimes send, and asks it for its version.
#pragma once

#include <QObject>
#include <QPointer>
#include <QProcess>

class PLVManager : public QObject
{
    Q_OBJECT
public:
    enum Mode { NoMode = 0, Listening = 1, VersionQuery = 2 };
    // A busy port is retried on the next one at most this often.
    static constexpr int MaxPortRetries = 100;

    // Made on first use, a child of the host's process parent.
    static PLVManager *instance();
    // Whether the viewer process runs, without making the manager.
    static bool isViewerRunning();
    ~PLVManager() override;

    int port() const { return m_Port; }
    int mode() const { return m_Mode; }
    QString version() const { return m_Version; }
    QProcess::ProcessState processState() const { return m_Process.state(); }

    // Emits versionChanged with the known version, or asks the viewer.
    void queryVersion();
    void startProcess(int mode);

signals:
    void PLVStarted(int port);
    void PLVFailsToStart();
    void versionChanged(const QString &version);

public slots:
    void startPLV();

protected slots:
    void processError(QProcess::ProcessError error);
    void processFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void processStarted();
    void processStdOut();

private:
    explicit PLVManager(QObject *parent);
    void log(int level, const QString &text);
    void reportFailure(const QString &text);
    // Whether a line of the viewer's output, read so far, begins with the
    // ready text.
    bool readyLineIn(const QByteArray &output);

    int m_Port;
    int m_Mode = NoMode;
    QString m_Version;
    QProcess m_Process;
    int m_PortRetries = 0;
    bool m_Ready = false;
    // The start of the output line being read, up to the ready text's length.
    QByteArray m_LineStart;
    bool m_LineStartComplete = false;
    bool m_StartAfterQuery = false;
};
