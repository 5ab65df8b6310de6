#pragma once

#include <QString>

// Words of the application-server conversation, keys of the HTTP, local and
// direct shortcuts, and the names used to start the terminal program and the
// report viewer. Built before main() runs and never changed, so any thread
// may read them.
namespace HttpNames {

// Application-server conversation.
extern const QString requestPathPattern; // "/ua/%1/%2": command, session id or application
extern const QString startCommand;
extern const QString dataCommand;
extern const QString pingCommand;
extern const QString interruptCommand;
extern const QString closeCommand;
extern const QString newTaskCommand;
extern const QString applicationIdQueryKey;
extern const QString pageQueryKey;
extern const QString contentTypeHeader;
extern const QString htmlMediaType;
extern const QString userAgent;
extern const QString headerPrefix;
extern const QString timeoutHeader;
extern const QString webComponentHeader;
extern const QString newTaskHeader;

// The hello's rendering key.
extern const QString renderingKey;

// HTTP shortcut keys and values.
extern const QString urlKey;
extern const QString certificateKey;
extern const QString certificateFileKey;
extern const QString certificateKeyFileKey;
extern const QString cryptoApiKey;
extern const QString cryptoApiSubjectKey;
extern const QString cryptoApiIssuerKey;
extern const QString cryptoApiHashKey;
extern const QString certificateModeFile;
extern const QString certificateModeSystem;
extern const QString proxyTypeNone;
extern const QString proxyTypeSystem;
extern const QString proxyTypeMonitor;
extern const QString searchSubject;
extern const QString searchIssuer;
extern const QString searchHash;
extern const QString searchAny;
extern const QString searchAsk;
extern const QString certificateSuffixP12;
extern const QString certificateSuffixPfx;

// Local shortcut keys.
extern const QString executableKey;
extern const QString workingDirectoryKey;
extern const QString parametersKey;

// Direct terminal protocols.
extern const QString protocolTelnet;
extern const QString protocolSsh;
extern const QString protocolSsh2;

// Terminal program start.
extern const QString optionPrefix;
extern const QString optionPort;          // "-P"
extern const QString optionHost;          // "-H"
extern const QString optionUser;          // "-u"
extern const QString optionTitle;         // "-t"
extern const QString optionCommand;       // "-c"
extern const QString optionPassword;      // "-p"
extern const QString optionRemote;        // "-R"
extern const QString optionLocal;         // "-L"
extern const QString optionX;             // "-x"
extern const QString optionM;             // "-m"
extern const QString optionKeyFile;       // "-k"
extern const QString optionKeyboard;      // "-K"
extern const QString optionT;             // "-T"
extern const QString optionNoKeyboard;    // "-noK"
extern const QString optionLoadTemporary; // "--loadtmp"
extern const QString terminalPortKey;
extern const QString terminalProgram;
extern const QString terminalTemporarySession;
extern const QString terminalDefaultConfiguration;

// Report viewer start.
extern const QString viewerFolderPrefix;
extern const QString viewerProgram;

} // namespace HttpNames
