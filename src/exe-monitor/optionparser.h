// The command-line reader of mox: short and long options, switches, options
// with a value or an optional value, and one free argument.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class OptionParser
{
public:
    enum Kind { NoMatch = 0, End = 1, Switch = 2, Value = 3, OptionalValue = 4 };

    OptionParser(int argc, char **argv);
    // The words after the program name, already decoded.
    explicit OptionParser(const QStringList &words);

    void addSwitch(char letter, const QString &longName, bool *target);
    void addOption(char letter, const QString &longName, QString *target);
    void addOptionalOption(char letter, const QString &longName, QString *target,
                           const QString &defaultText);
    void addOptionalArgument(const QString &name, QString *target);

    // False on any failure; ends the process with exit code 2 on a bare "--".
    bool parse();

private:
    struct Entry
    {
        Kind kind;
        char letter;
        QString longName;
        bool *switchTarget;
        QString *textTarget;
        QString defaultText;
    };

    QStringList m_Words;
    QList<Entry> m_Entries;
    QString *m_FreeTarget = nullptr;
    int m_FreeCount = 0;
};
