// Reads one decoded message of the runtime and turns it into changes of the
// AUI tree of the connection's View; answers the handshake and the other
// "meta" messages.
#pragma once

#include "view/core/node.h"

#include <QString>
#include <QStringView>

class AUIConnection;
class CFEAui;
class View;

class AuiMessageParser
{
public:
    enum Token {
        OpenBrace = '{',
        CloseBrace = '}',
        Word = -102,
        QuotedString = -100,
        EndOfText = -200,
    };

    // Nesting of nodes in one append, far above any real form; deeper trees
    // end the connection.
    static constexpr int MaxNodeDepth = 10000;

    AuiMessageParser(AUIConnection *connection, View *view);

    // One message; false on a syntax or protocol error. An item that does not
    // start with a word is only refused; any other error marks the View
    // failed and ends the connection (through the application server: asks
    // the back end to close the application).
    bool parse(const QString &message);

    // Starts reading a new text; nextToken reads from it.
    void reset(const QString &text);
    Token nextToken();
    // The decimal value of a word: digits only, no sign, within int; the empty
    // word is 0.
    static bool digitsToInt(QStringView word, int *value);

    bool parseOrderSet();
    // The id of the node read, or -1.
    int parseNode(const NodePointer &parent);
    bool parseMessageMeta();
    bool parseConnectionMeta();
    void setUndeclaredAttribute(const QString &name, const QString &value, const NodePointer &node);
    void setRuntimeVersion(const QString &version);

    bool stopSeen() const { return m_stopSeen; }
    // The last bare word and the last quoted value read.
    QStringView word() const { return m_word; }
    const QString &value() const { return m_value; }

private:
    // Reads {name "value"} pairs after their first "{" up to the token that is
    // not "{"; false on a missing word, value or "}".
    bool parseAttributes(const NodePointer &node);
    bool readId(int *id);
    // Null for a parser without connection (tools, benchmarks).
    CFEAui *frontEnd() const;
    void fail();
    void logError(const QString &text);

    AUIConnection *m_connection;
    View *m_view;
    int m_length = 0;
    QStringView m_word;
    QString m_value;
    int m_pos = 0;
    QString m_text;
    bool m_stopSeen = false;
    int m_depth = 0;
};
