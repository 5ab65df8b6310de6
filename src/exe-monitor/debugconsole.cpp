#include "exe-monitor/debugconsole.h"

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

DebugConsole::DebugConsole(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("DebugConsole"));
    setWindowTitle(tr("Debug console"));
    auto *layout = new QVBoxLayout(this);
    m_Views = new QTabWidget(this);
    m_Global = new QPlainTextEdit(m_Views);
    m_Global->setObjectName(QStringLiteral("Global"));
    m_Global->setReadOnly(true);
    // Bounded: a long session must not grow the console without end.
    m_Global->setMaximumBlockCount(20000);
    m_Views->addTab(m_Global, tr("Global"));
    layout->addWidget(m_Views);
    resize(640, 400);
}

void DebugConsole::appendLog(LogMessage::MessageType, const QString &message,
                             const QString &sourceIdent)
{
    m_Global->appendPlainText(sourceIdent.isEmpty() ? message
                                                    : sourceIdent + QLatin1String(": ") + message);
}
