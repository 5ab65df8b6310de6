#include "standin.h"

#include "platform/terminalwindows.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocalSocket>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Script texts know \n, \r, \e, \t, \\ and \xNN.
QByteArray unescape(const QByteArray &text)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c != '\\' || i + 1 >= text.size()) {
            bytes += c;
            continue;
        }
        const char next = text.at(++i);
        switch (next) {
        case 'n':
            bytes += '\n';
            break;
        case 'r':
            bytes += '\r';
            break;
        case 'e':
            bytes += '\x1b';
            break;
        case 't':
            bytes += '\t';
            break;
        case 'x':
            bytes += char(text.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
            break;
        default:
            bytes += next;
        }
    }
    return bytes;
}

} // namespace

TrlttyStandIn::TrlttyStandIn(const QStringList &arguments)
    : m_Arguments(arguments)
{
    const QByteArray recordFile = qgetenv("TRLTTY_STANDIN_RECORD");
    if (!recordFile.isEmpty()) {
        // "%p" is the process id: programs started together keep apart.
        QString name = QFile::decodeName(recordFile);
        name.replace(QLatin1String("%p"), QString::number(::getpid()));
        // The record holds the loaded session, a proxy password among it:
        // the owner's alone whatever the umask, never through a link, never
        // a file someone else holds.
        const int fd = ::open(QFile::encodeName(name).constData(),
                              O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        struct stat info;
        if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == ::geteuid() &&
            ((info.st_mode & 077) == 0 || ::fchmod(fd, info.st_mode & 0700) == 0)) {
            m_Record.open(fd, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered,
                          QFileDevice::AutoCloseHandle);
        } else {
            err("trltty: the record " + QFile::encodeName(name) + " cannot be kept private\n");
            if (fd >= 0)
                ::close(fd);
        }
    }
    const QByteArray script = qgetenv("TRLTTY_STANDIN_SCRIPT");
    if (!script.isEmpty()) {
        QFile file(QFile::decodeName(script));
        if (file.open(QIODevice::ReadOnly)) {
            for (QByteArray line : file.readAll().split('\n')) {
                if (line.endsWith('\r'))
                    line.chop(1);
                if (line.isEmpty())
                    continue;
                const qsizetype space = line.indexOf(' ');
                m_Steps.append({space < 0 ? line : line.left(space),
                                space < 0 ? QByteArray() : unescape(line.mid(space + 1))});
            }
        }
    }
    connect(&m_Window, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_Window.nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this,
                    [this, socket] { readWindowMessage(socket); });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            readWindowMessage(socket);
        }
    });
    connect(&m_Relay, &QTcpSocket::readyRead, this, [this] { out(m_Relay.readAll()); });
    connect(&m_Relay, &QTcpSocket::disconnected, this, [this] { finish(0); });
    connect(&m_Relay, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error != QAbstractSocket::RemoteHostClosedError) {
            err("trltty: cannot reach the host: " + m_Relay.errorString().toLocal8Bit() + '\n');
            finish(3);
        }
    });
}

bool TrlttyStandIn::readArguments()
{
    static const QStringList valued{"-x", "-u", "-H", "-p",   "-P", "-t",
                                    "-c", "-L", "-R", "-apf", "-k", "--loadtmp"};
    static const QStringList flags{"-m", "-noK", "-K", "-T", "--aahk"};
    // As the program reads it: an option of a value takes the next word,
    // whatever that looks like (a password "-m", a host command "--loadtmp").
    for (qsizetype i = 0; i < m_Arguments.size(); ++i) {
        const QString &word = m_Arguments.at(i);
        if (valued.contains(word)) {
            if (i + 1 >= m_Arguments.size()) {
                err("trltty: the option " + word.toLocal8Bit() + " needs a value\n");
                return false;
            }
            if (word == QLatin1String("-x"))
                m_Secrets.append(i + 1);
            m_Options.insert(word, m_Arguments.at(++i).toLocal8Bit());
        } else if (flags.contains(word)) {
            m_Options.insert(word, QByteArray());
        } else if (word.startsWith(QLatin1Char('-'))) {
            err("trltty: unknown option " + word.toLocal8Bit() + '\n');
            return false;
        } else {
            err("trltty: unexpected argument " + word.toLocal8Bit() + '\n');
            return false;
        }
    }
    return true;
}

QByteArray TrlttyStandIn::option(const char *name) const
{
    return m_Options.value(QLatin1String(name));
}

bool TrlttyStandIn::hasOption(const char *name) const
{
    return m_Options.contains(QLatin1String(name));
}

void TrlttyStandIn::record(const QByteArray &kind, const QByteArray &payload)
{
    if (m_Record.isOpen())
        m_Record.write(kind + (payload.isNull() ? QByteArray() : ' ' + payload) + '\n');
}

void TrlttyStandIn::out(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void TrlttyStandIn::err(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

int TrlttyStandIn::begin()
{
    const bool read = readArguments();
    for (qsizetype i = 0; i < m_Arguments.size(); ++i) {
        // The record is read by tests and kept: the password is not written.
        record("argv",
               m_Secrets.contains(i) ? QByteArray("****") : m_Arguments.at(i).toLocal8Bit());
    }
    const QByteArray invoked = qgetenv("TRLTTY_INVOKE_FROM_MOX");
    record("env", qEnvironmentVariableIsSet("TRLTTY_INVOKE_FROM_MOX") ? invoked : "(unset)");
    if (!read)
        return 1;
    if (!loadSession())
        return 2;
    if (hasOption("-c"))
        record("command", option("-c"));
    if (hasOption("-m"))
        m_Visible = false;
    if (!openWindow())
        return 4;
    bool handleStep = false;
    for (const Step &step : std::as_const(m_Steps))
        handleStep = handleStep || step.word == "handle";
    if (!handleStep)
        printHandle();
    if (m_Steps.isEmpty()) {
        startRelay();
        return -1;
    }
    QTimer::singleShot(0, this, &TrlttyStandIn::runSteps);
    return -1;
}

bool TrlttyStandIn::loadSession()
{
    const QString name = QString::fromLocal8Bit(option("--loadtmp"));
    if (name.isEmpty() || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char('/'))) {
        err("trltty: no session to load\n");
        return false;
    }
    if (!readUserRegistryKey(QStringLiteral("Software\\Vantrell\\trltty\\Sessions\\") + name,
                             &m_Values)) {
        err("trltty: the session " + name.toLocal8Bit() + " cannot be read\n");
        return false;
    }
    for (const StoredRegistryValue &value : std::as_const(m_Values))
        record("value", (value.type == StoredRegistryValue::Number ? "dword " : "sz ") +
                            value.name + ' ' + value.bytes.toHex());
    return true;
}

bool TrlttyStandIn::openWindow()
{
    m_WindowName = TerminalWindows::channelName(quintptr(::getpid()));
    if (m_WindowName.isEmpty()) {
        err("trltty: no folder for the window channel\n");
        return false;
    }
    QLocalServer::removeServer(m_WindowName);
    m_Window.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_Window.listen(m_WindowName)) {
        err("trltty: the window channel cannot be served: " + m_Window.errorString().toLocal8Bit() +
            '\n');
        return false;
    }
    return true;
}

void TrlttyStandIn::printHandle()
{
    out(QByteArray::number(::getpid()) + '\n');
    if (hasOption("-apf"))
        autoPort();
}

void TrlttyStandIn::autoPort()
{
    const QList<QByteArray> parts = option("-apf").split(':');
    const int low = parts.value(1).toInt();
    const int high = parts.value(2).toInt();
    for (int port = qMax(low, 1); port <= qMin(high, 65535); ++port) {
        QTcpServer probe;
        probe.setProxy(QNetworkProxy::NoProxy);
        if (probe.listen(QHostAddress::LocalHost, quint16(port))) {
            out("<TRLAUTOPORT>=" + QByteArray::number(port) + '\n');
            return;
        }
    }
    err("trltty: no free port for the forwarding\n");
}

void TrlttyStandIn::startRelay()
{
    m_Relaying = true;
    m_Relay.setProxy(QNetworkProxy::NoProxy);
    m_Relay.connectToHost(QString::fromLocal8Bit(option("-H")), quint16(option("-p").toInt()));
}

void TrlttyStandIn::runSteps()
{
    while (m_Next < m_Steps.size()) {
        const Step step = m_Steps.at(m_Next++);
        if (step.word == "out") {
            out(step.text);
        } else if (step.word == "err") {
            err(step.text);
        } else if (step.word == "handle") {
            printHandle();
        } else if (step.word == "expect") {
            if (!m_Received.contains(step.text)) {
                m_Expected = step.text;
                return;
            }
        } else if (step.word == "relay") {
            startRelay();
        } else if (step.word == "hang") {
            // The window does not answer: its channel is gone for a while.
            m_Window.close();
            QLocalServer::removeServer(m_WindowName);
            QTimer::singleShot(step.text.toInt(), this, [this] {
                m_Window.listen(m_WindowName);
                runSteps();
            });
            return;
        } else if (step.word == "noprops") {
            m_Props = false;
        } else if (step.word == "wrongid") {
            m_WrongId = true;
        } else if (step.word == "chatter") {
            // Later property requests get this output instead of an answer.
            m_Chatter = step.text;
        } else if (step.word == "wait") {
            QTimer::singleShot(step.text.toInt(), this, &TrlttyStandIn::runSteps);
            return;
        } else if (step.word == "exit") {
            finish(step.text.toInt());
            return;
        } else if (step.word == "crash") {
            std::abort();
        } else {
            err("trltty: unknown script step " + step.word + '\n');
        }
    }
}

void TrlttyStandIn::readWindowMessage(QLocalSocket *socket)
{
    while (socket->bytesAvailable() >= 5) {
        const QByteArray head = socket->peek(5);
        quint32 size = 0;
        for (int i = 1; i < 5; ++i)
            size = (size << 8) | quint8(head.at(i));
        if (size > 16 * 1024 * 1024) {
            socket->abort();
            return;
        }
        if (socket->bytesAvailable() < 5 + qint64(size))
            return;
        socket->read(5);
        const QByteArray bytes = socket->read(size);
        switch (head.at(0)) {
        case TerminalWindows::Data:
            handleData(bytes);
            break;
        case TerminalWindows::Show:
        case TerminalWindows::Hide:
            m_Visible = head.at(0) == TerminalWindows::Show;
            record(m_Visible ? "show" : "hide");
            break;
        default:
            socket->write(QByteArray(1, '\0'));
            continue;
        }
        socket->write(QByteArray(1, '\1'));
        socket->flush();
    }
}

void TrlttyStandIn::handleData(const QByteArray &bytes)
{
    record("message", bytes.toHex());
    if (bytes.startsWith(QByteArray("\x00\x02", 2))) {
        QByteArray request = bytes.mid(2);
        while (request.endsWith('\r') || request.endsWith('\n'))
            request.chop(1);
        const QList<QByteArray> words = request.split(' ');
        if (!m_Chatter.isEmpty()) {
            out(m_Chatter);
        } else if (m_Props && words.size() == 4 && words.at(1) == "getProp") {
            bool found = false;
            const QByteArray value = property(words.at(2), words.at(3), &found);
            const QByteArray number =
                m_WrongId ? QByteArray::number(words.at(0).toInt() + 1) : words.at(0);
            out('\n' + number + (found ? " ok: " + value : " error: no such property") + '\n');
        }
    } else {
        m_Received += bytes;
        if (m_Relaying && m_Relay.state() == QAbstractSocket::ConnectedState)
            m_Relay.write(bytes);
    }
    err(">>TRLTTY_WRITE_CONFIRMATION<<\n");
    if (!m_Expected.isEmpty() && m_Received.contains(m_Expected)) {
        m_Expected.clear();
        QTimer::singleShot(0, this, &TrlttyStandIn::runSteps);
    }
}

QByteArray TrlttyStandIn::property(const QByteArray &object, const QByteArray &name,
                                   bool *found) const
{
    *found = true;
    if (object == "window" && name == "visible")
        return m_Visible ? "1" : "0";
    if (object == "session") {
        for (const StoredRegistryValue &value : m_Values) {
            if (value.name != name)
                continue;
            if (value.type == StoredRegistryValue::String)
                return value.bytes.endsWith('\0') ? value.bytes.chopped(1) : value.bytes;
            quint32 number = 0;
            for (int i = 3; i >= 0; --i)
                number = (number << 8) | quint8(value.bytes.at(i));
            return QByteArray::number(number);
        }
    }
    *found = false;
    return QByteArray();
}

void TrlttyStandIn::finish(int status)
{
    m_Window.close();
    QLocalServer::removeServer(m_WindowName);
    QCoreApplication::exit(status);
}
