#include "connection/httpconstants.h"

namespace HttpNames {

const QString requestPathPattern = QStringLiteral("/ua/%1/%2");
const QString startCommand = QStringLiteral("r");
const QString dataCommand = QStringLiteral("sua");
const QString pingCommand = QStringLiteral("ping");
const QString interruptCommand = QStringLiteral("interrupt");
const QString closeCommand = QStringLiteral("close");
const QString newTaskCommand = QStringLiteral("newtask");
const QString applicationIdQueryKey = QStringLiteral("appId");
const QString pageQueryKey = QStringLiteral("pageId");
const QString contentTypeHeader = QStringLiteral("Content-Type");
const QString htmlMediaType = QStringLiteral("text/html");
const QString userAgent = QStringLiteral("MOX");
const QString headerPrefix = QStringLiteral("X-Kelmar-");
const QString timeoutHeader = QStringLiteral("X-Kelmar-Timeout");
const QString webComponentHeader = QStringLiteral("X-Kelmar-WebComponent");
const QString newTaskHeader = QStringLiteral("X-Kelmar-NewTask");

const QString renderingKey = QStringLiteral("rendering");

const QString urlKey = QStringLiteral("url");
const QString certificateKey = QStringLiteral("certificate");
const QString certificateFileKey = QStringLiteral("certificateFile");
const QString certificateKeyFileKey = QStringLiteral("certificateKeyFile");
const QString cryptoApiKey = QStringLiteral("cryptoAPI");
const QString cryptoApiSubjectKey = QStringLiteral("cryptoAPISubject");
const QString cryptoApiIssuerKey = QStringLiteral("cryptoAPIIssuer");
const QString cryptoApiHashKey = QStringLiteral("cryptoAPIHash");
const QString certificateModeFile = QStringLiteral("file");
const QString certificateModeSystem = QStringLiteral("system");
const QString proxyTypeNone = QStringLiteral("none");
const QString proxyTypeSystem = QStringLiteral("system");
const QString proxyTypeMonitor = QStringLiteral("monitor");
const QString searchSubject = QStringLiteral("SUBJECT");
const QString searchIssuer = QStringLiteral("ISSUER");
const QString searchHash = QStringLiteral("HASH");
const QString searchAny = QStringLiteral("ANY");
const QString searchAsk = QStringLiteral("ASK");
const QString certificateSuffixP12 = QStringLiteral("p12");
const QString certificateSuffixPfx = QStringLiteral("pfx");

const QString executableKey = QStringLiteral("executable");
const QString workingDirectoryKey = QStringLiteral("workingDirectory");
const QString parametersKey = QStringLiteral("parameters");

const QString protocolTelnet = QStringLiteral("TELNET");
const QString protocolSsh = QStringLiteral("SSH");
const QString protocolSsh2 = QStringLiteral("SSH2");

const QString optionPrefix = QStringLiteral("-");
const QString optionPort = optionPrefix + QLatin1Char('P');
const QString optionHost = optionPrefix + QLatin1Char('H');
const QString optionUser = optionPrefix + QLatin1Char('u');
const QString optionTitle = optionPrefix + QLatin1Char('t');
const QString optionCommand = optionPrefix + QLatin1Char('c');
const QString optionPassword = optionPrefix + QLatin1Char('p');
const QString optionRemote = optionPrefix + QLatin1Char('R');
const QString optionLocal = optionPrefix + QLatin1Char('L');
const QString optionX = optionPrefix + QLatin1Char('x');
const QString optionM = optionPrefix + QLatin1Char('m');
const QString optionKeyFile = optionPrefix + QLatin1Char('k');
const QString optionKeyboard = optionPrefix + QLatin1Char('K');
const QString optionT = optionPrefix + QLatin1Char('T');
const QString optionNoKeyboard = optionPrefix + QStringLiteral("noK");
const QString optionLoadTemporary = optionPrefix + QStringLiteral("-loadtmp");
const QString terminalPortKey = QStringLiteral("port");
const QString terminalProgram = QStringLiteral("trltty.exe");
const QString terminalTemporarySession = QStringLiteral("TrlttyTmpSession");
const QString terminalDefaultConfiguration = QStringLiteral(":trltty/win.conf");

const QString viewerFolderPrefix = QStringLiteral("./");
const QString viewerProgram = QStringLiteral("quillet");

} // namespace HttpNames
