// The debug console window the Monitor keeps: its Global view shows every
// log line the console options let through.
#pragma once

#include "common/logmessage.h"

#include <QWidget>

class QPlainTextEdit;
class QTabWidget;

class DebugConsole : public QWidget
{
    Q_OBJECT

public:
    explicit DebugConsole(QWidget *parent = nullptr);

    QPlainTextEdit *globalView() const { return m_Global; }

public slots:
    // Called by the Monitor by name for each line it logs.
    void appendLog(LogMessage::MessageType type, const QString &message,
                   const QString &sourceIdent);

private:
    QTabWidget *m_Views = nullptr;
    QPlainTextEdit *m_Global = nullptr;
};
