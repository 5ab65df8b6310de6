// Names of the terminal protocols given on the command line and in messages.
#pragma once

class QString;

// 0 "TELNET", 3 "SSH2", anything else "SSH".
QString terminalProtocolName(int protocol);
// Text containing "TELNET" (any case) 0, else containing "SSH2" 3, else 2.
int terminalProtocolFromName(const QString &name);
