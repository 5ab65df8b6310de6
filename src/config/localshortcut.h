// A local program (usually the runtime with a program name) run as a child
// process whose environment tells it how to reach this client. An abnormal
// end is reported with the tail of the program's output.
#pragma once

#include "config/shortcut.h"

#include <QObject>
#include <QProcess>
#include <QStringDecoder>

class LocalShortcut : public QObject, public Shortcut
{
    Q_OBJECT

public:
    // The last characters kept of each output channel.
    static constexpr int outputTail = 2048;

    LocalShortcut();
    LocalShortcut(const QString &name, bool inSettings, const QString &location);
    // The three texts and the shortcut's fields; no process, no output.
    LocalShortcut(const LocalShortcut &other);
    ~LocalShortcut() override;

    Shortcut *clone() const override;
    // Deletes the shortcut once its process has ended (at once when none
    // runs).
    void release() override;
    bool start() override;
    void saveProperties(ShortcutSerializer *serializer) override;

    QString executable() const { return m_Executable; }
    void setExecutable(const QString &path) { m_Executable = path; }
    QString workingDirectory() const { return m_WorkingDirectory; }
    void setWorkingDirectory(const QString &path) { m_WorkingDirectory = path; }
    QString parameters() const { return m_Parameters; }
    void setParameters(const QString &parameters) { m_Parameters = parameters; }

    QProcess *process() const { return m_Process; }
    QString standardOutput() const { return m_StandardOutput; }
    QString standardError() const { return m_StandardError; }

private slots:
    void on_m_Process_error(QProcess::ProcessError error);
    void on_m_Process_finished(int exitCode, QProcess::ExitStatus exitStatus);
    void on_m_Process_readyReadStandardError();
    void on_m_Process_readyReadStandardOutput();
    void on_m_Process_started();
    void on_m_Process_stateChanged(QProcess::ProcessState state);

private:
    void showCritical(const QString &text);
    void deleteWhenAsked();

    QString m_Executable;
    QString m_WorkingDirectory;
    QString m_Parameters;
    QProcess *m_Process = nullptr;
    QString m_StandardOutput;
    QString m_StandardError;
    QStringDecoder m_OutputDecoder{QStringDecoder::System};
    QStringDecoder m_ErrorDecoder{QStringDecoder::System};
    bool m_BeingDestroyed = false;
    bool m_DeleteWhenFinished = false;
};
