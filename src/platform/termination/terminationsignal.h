// A request to end from outside (SIGTERM, SIGINT, SIGHUP), delivered on the
// GUI thread as an ordinary request to end the program.
#pragma once

#include <QObject>

class QSocketNotifier;

class TerminationSignal : public QObject
{
    Q_OBJECT

public:
    // Installs the handlers; one object per process.
    explicit TerminationSignal(QObject *parent = nullptr);
    ~TerminationSignal() override;

signals:
    void requested();

private:
    void readSignal();

    QSocketNotifier *m_Notifier = nullptr;
};
