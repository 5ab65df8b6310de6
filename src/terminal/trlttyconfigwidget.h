// The terminal program's settings as the shortcut wizard edits them: the
// panels over a direct shortcut's terminal configuration, less those the
// client sets itself.
#pragma once

#include "terminal/terminalconfig.h"

#include <QWidget>

class QCheckBox;

class TrlttyConfigWidget : public QWidget
{
    Q_OBJECT

public:
    TrlttyConfigWidget();

    // Builds the panels over the configuration, whose values they then edit
    // in place.
    void setConfiguration(const TerminalConfig &configuration, QObject *parent, int flag,
                          int value);
    TerminalConfig configuration() const { return m_Configuration; }

private:
    TerminalConfig m_Configuration;
    QCheckBox *m_GssapiKeyExchange = nullptr;
};
