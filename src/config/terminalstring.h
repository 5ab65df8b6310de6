// One step of a direct shortcut's terminal script: a text awaited in the
// terminal's output and what to do when it is seen.
#pragma once

#include <QList>
#include <QString>

struct TerminalString
{
    enum Action {
        InputBox = 0,
        MessageBox = 1,
        AskPassword = 2,
        SendPassword = 3,
        SendCommand = 4,
        ExecuteCommand = 5,
        StringToReturn = 6,
        IgnoreString = 7,
        SendUserName = 8,
        PortForwarding = 9,
        ShowTerminal = 10,
        HideTerminal = 11,
        EndTerminal = 12,
    };

    QString expectedString;
    int action = InputBox;
    bool once = false;
    bool ignoreRemaining = false;
    bool sendResult = false;
    bool restart = false;
    bool clearPassword = true;
    bool useMessage = true;
    QString message;
    QString title;
    QString defaultValue;
    QString command;
    int timeout = -1;
    QString stringToReturn;
    int messageLineCount = 1;

    bool operator==(const TerminalString &other) const = default;

    // The label shown to the user; the label of 0 outside 0 to 12.
    static QString actionText(int action);
    // The first action whose label the text contains (any case); 0 when none.
    static int actionFromText(const QString &label);
    // Every field as "{Label "value"}", for the log.
    QString toDebugText() const;
    // The stored name; "inputBox" outside 1 to 12.
    static QString actionName(int action);
    // The first action whose stored name the text contains (any case); 0
    // when none.
    static int actionFromName(const QString &name);
};

using TerminalStringList = QList<TerminalString>;
