// Hosts that stand in for the shell in configuration tests: they record the
// log records and queued boxes, and the listener moves and placeholder
// requests of shortcuts.
#pragma once

#include "common/logmessage.h"
#include "config/configurationhost.h"
#include "connection/connectionhost.h"

#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

class RecordingConnectionHost : public ConnectionHost
{
public:
    struct Box
    {
        QString title;
        QString text;
        QPointer<QWidget> parent;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        int autoCloseMsec = -1;
    };

    RecordingConnectionHost() { ConnectionHost::install(this); }

    void writeLog(const LogMessage &record) override { logs.append(record); }
    int queueMessageBox(const QString &title, const QString &text, QWidget *parent,
                        QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                        QMessageBox::StandardButton, QObject *, int autoCloseMsec = -1) override
    {
        boxes.append({title, text, parent, icon, buttons, autoCloseMsec});
        return int(boxes.size());
    }
    int listeningPort() const override { return port; }

    QString allLogText() const
    {
        QString text;
        for (const LogMessage &record : logs)
            text += record.text + QLatin1Char('\n');
        return text;
    }

    QList<Box> boxes;
    QList<LogMessage> logs;
    int port = 6400;
};

class RecordingConfigurationHost : public ConfigurationHost
{
public:
    RecordingConfigurationHost() { ConfigurationHost::install(this); }
    ~RecordingConfigurationHost() override { ConfigurationHost::install(nullptr); }

    int listeningMode() const override { return mode; }
    void listenOnEveryAddress() override { ++moves; }
    QWidget *converterWarningParent() override { return parent; }
    QWidget *currentParentWidget() override { return parent; }
    QObject *terminalParent() override { return owner; }

    int mode = 0;
    int moves = 0;
    QWidget *parent = nullptr;
    QObject *owner = nullptr;
};
