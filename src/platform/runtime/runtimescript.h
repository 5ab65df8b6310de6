#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A script of what the runtime stand-in does after the handshake, one step a
// line: "wait" waits for the next message from the client, "close" closes the
// connection, any other line is sent as one message (with a line feed).
// Blank lines and lines starting with "#" are skipped; a line ending with a
// backslash continues on the next one (the line feed is kept), as in the
// runtime's own multi-line orders.
//
// File steps, each run to its end before the next step: "putfile LOCAL REMOTE"
// puts the stand-in's file LOCAL onto the client as REMOTE, "getfile REMOTE
// LOCAL" gets the client's file REMOTE into LOCAL (LOCAL relative to the
// files folder when one is given). "hold" keeps the answers to the client's
// file asks until "release".
struct RuntimeStep
{
    enum Kind { Send, Wait, Close, PutFile, GetFile, Hold, Release };
    Kind kind = Send;
    QByteArray message;
    // putfile and getfile: the two names as written.
    QString first;
    QString second;
};

QList<RuntimeStep> parseRuntimeScript(const QByteArray &text);
// False with a reason when the file cannot be read.
bool loadRuntimeScript(const QString &path, QList<RuntimeStep> *steps, QString *error);
