// The terminal program's stand-in: what mox expects of the program, and a
// record of what it got, for tests.
#pragma once

#include "platform/registrykey.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QStringList>
#include <QTcpSocket>

class TrlttyStandIn : public QObject
{
    Q_OBJECT

public:
    explicit TrlttyStandIn(const QStringList &arguments);

    // Loads the session, then plays the script (or relays); the exit status
    // when the program ends before the event loop, else -1.
    int begin();

private:
    struct Step
    {
        QByteArray word;
        QByteArray text;
    };

    // False, said on standard error, for a command line the program would
    // refuse.
    bool readArguments();
    QByteArray option(const char *name) const;
    bool hasOption(const char *name) const;
    void record(const QByteArray &kind, const QByteArray &payload = QByteArray());
    void out(const QByteArray &bytes);
    void err(const QByteArray &bytes);
    bool loadSession();
    bool openWindow();
    void printHandle();
    void autoPort();
    void startRelay();
    void runSteps();
    void readWindowMessage(QLocalSocket *socket);
    void handleData(const QByteArray &bytes);
    QByteArray property(const QByteArray &object, const QByteArray &name, bool *found) const;
    void finish(int status);

    QStringList m_Arguments;
    // Each option given and its value (empty for a switch).
    QHash<QString, QByteArray> m_Options;
    // Where the passwords stand among the arguments.
    QList<qsizetype> m_Secrets;
    QFile m_Record;
    QList<StoredRegistryValue> m_Values;
    QList<Step> m_Steps;
    qsizetype m_Next = 0;
    QByteArray m_Expected;
    QByteArray m_Received;
    QLocalServer m_Window;
    QString m_WindowName;
    QTcpSocket m_Relay;
    bool m_Relaying = false;
    bool m_Visible = true;
    bool m_Props = true;
    bool m_WrongId = false;
    QByteArray m_Chatter;
};
