// Module "standard": programs, documents, environment variables, the other
// applications and facts about the front end.
#include "common/clientidentity.h"
#include "common/datafolders.h"
#include "common/environmentswitches.h"
#include "common/logmessage.h"
#include "common/textutils.h"
#include "connection/connectionhost.h"
#include "controller/auiconnection.h"
#include "controller/fcdispatcher.h"
#include "controller/frontcallhost.h"
#include "controller/standard.h"
#include "platform/automationfrontend.h"
#include "platform/shell/shellexecute.h"
#include "view/core/view.h"
#include "view/nodes/nuserinterface.h"

#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QScreen>
#include <QUrl>
#include <QWidget>

namespace {

const char callProperty[] = "frontCallId";
constexpr int startMsec = 30000;
// A value that names itself again would expand for good.
constexpr int maxExpansions = 64;

void writeError(AUIConnection *connection, const QString &text)
{
    ConnectionHost::instance()->writeLog(
        LogMessage(LogMessage::Error, LogMessage::Highest,
                   QString::number(connection ? connection->connectionNumber() : 0), text));
}

// %name% references after the program's first two characters take the
// variable's value from the environment read at start-up; a name without a
// value stays as written.
QString expandVariables(QString command)
{
    int i = 1;
    for (int rounds = 0; rounds < maxExpansions; ++rounds) {
        if (command.count(QLatin1Char('%')) < 2 || command.indexOf(QLatin1Char('%')) < i + 1)
            break;
        const QString name = command.section(QLatin1Char('%'), i, i);
        const QString value = environmentValue(name);
        const QString reference = QLatin1Char('%') + name + QLatin1Char('%');
        const QString expanded =
            value.isEmpty() ? command : QString(command).replace(reference, value);
        if (expanded == command)
            ++i;
        command = expanded;
    }
    return command;
}

QScreen *screenNumber(int n)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (n >= 1 && n <= screens.size())
        return screens.at(n - 1);
    return QGuiApplication::primaryScreen();
}

} // namespace

void Standard::execute()
{
    if (!acceptCount(2, 3))
        return;
    const bool closeChannels = paramCount() == 2 || paramValue(2) == QLatin1String("1");
    const QString command = paramValue(0);
    if (command.isNull()) {
        answerInt(0, 0);
        return;
    }
    // Only "0" runs the program on without waiting: with any other flag the
    // answer waits for its end, so that it always comes.
    const bool wait = paramValue(1) != QLatin1String("0");
    auto *started = new MyQProcess;
    process = started;
    if (closeChannels) {
        started->setStandardInputFile(QProcess::nullDevice());
        started->setStandardOutputFile(QProcess::nullDevice());
        started->setStandardErrorFile(QProcess::nullDevice());
    }
    if (wait)
        connect(started, &QProcess::finished, this, &Standard::executeResult);
    connect(started, &QProcess::finished, started, &MyQProcess::terminateMySelf);
    connect(started, &QProcess::errorOccurred, this, &Standard::processError);
    connect(started, &QProcess::readyReadStandardError, started,
            &MyQProcess::onReadyReadStandardError);
    beginResult(FCStatus::Ok);

    // Started with an argument list, never through a command interpreter.
    const QString expanded = expandVariables(command);
    QStringList arguments = splitCommandLine(expanded);
    const QString program = arguments.isEmpty() ? QString() : arguments.takeFirst();
    processFailed = program.isEmpty();
    if (!processFailed) {
        started->start(program, arguments, QIODevice::ReadWrite);
        started->waitForStarted(startMsec);
    }
    if (processFailed && !program.isEmpty()) {
        processFailed = false;
        started->startCommand(quoteProgramPath(expanded), QIODevice::ReadWrite);
        started->waitForStarted(startMsec);
    }
    if (processFailed) {
        if (started->exitCode() != 0)
            logExecuteFailure(started);
        started->disconnect(this);
        started->deleteLater();
        process = nullptr;
        addIntReturn(1, false, 0);
        sendResult();
        return;
    }
    if (!wait) {
        addIntReturn(1, false, 1);
        sendResult();
        process = nullptr;
        return;
    }
    started->setProperty(callProperty, deferReply());
    if (View *owner = view(); owner && connection->connectionMode() != 1)
        owner->setWaiting(true);
    connection->setBusy(true);
}

void Standard::executeResult(int exitCode, QProcess::ExitStatus status)
{
    auto *finished = qobject_cast<MyQProcess *>(sender());
    if (!finished)
        return;
    if (process == finished)
        process = nullptr;
    if (exitCode != 0)
        logExecuteFailure(finished);
    // The answer belongs to the call that started this program, and to no
    // later one; a replaced call took its busy mark along.
    if (!replyStillWanted(finished->property(callProperty).toULongLong(),
                          QStringLiteral("execute of %1").arg(finished->program())))
        return;
    connection->setBusy(false);
    addIntReturn(1, false, exitCode == 0 && status == QProcess::NormalExit ? 1 : 0);
    sendResult();
}

void Standard::processError(QProcess::ProcessError error)
{
    processFailed = processFailed || error == QProcess::FailedToStart;
    processErrorCode = error;
}

void Standard::logExecuteFailure(MyQProcess *started)
{
    if (!started || started->exitCode() == 0)
        return;
    const QMetaEnum statusEnum = QMetaEnum::fromType<QProcess::ExitStatus>();
    writeError(connection,
               QStringLiteral("Frontcall %1 - Command '%2 %3' failed - Code %4 - Error %5: %6 - "
                              "Status %7")
                   .arg(QStringLiteral("execute"), started->program(),
                        started->arguments().join(QLatin1Char(' ')),
                        QString::number(started->exitCode()), started->errorString(),
                        started->standardErrorText,
                        QString::fromLatin1(statusEnum.valueToKey(started->exitStatus()))));
}

void Standard::shellExec()
{
    if (!acceptCount(1, 2))
        return;
    beginResult(FCStatus::Ok);
    const QString whole = paramValue(0);
    QString file = whole;
    QString parameters;
    if (whole.startsWith(QLatin1Char('"'))) {
        const qsizetype close = whole.indexOf(QLatin1Char('"'), 1);
        if (close > 0) {
            file = whole.mid(1, close - 1);
            parameters = whole.mid(close + 1);
        }
    } else if (const qsizetype blank = whole.indexOf(QLatin1Char(' ')); blank >= 0) {
        file = whole.left(blank);
        parameters = whole.mid(blank + 1);
    }
    file = file.trimmed();
    parameters = parameters.trimmed();
#ifdef Q_OS_WIN
    if (QUrl(file).scheme() == QLatin1String("file"))
        file.replace(QLatin1Char('/'), QLatin1Char('\\'));
#endif
    const QString verb = paramCount() == 2 ? paramValue(1) : QString();
    ShellService *shell = ShellService::instance();
    const int answer = shell->shellExecute(verb, file, parameters);
    if (answer <= 32)
        writeError(connection, QStringLiteral("Frontcall %1 - Command '%2' failed - Code %3: %4")
                                   .arg(QStringLiteral("shellexec"), whole, QString::number(answer),
                                        shell->formatMessage(shell->lastError())));
    addIntReturn(0, false, answer > 32 ? 1 : 0);
    sendResult();
}

void Standard::launchUrl()
{
    if (!acceptCount(1, 2))
        return;
    beginResult(FCStatus::Ok);
    QDesktopServices::openUrl(QUrl::fromEncoded(paramValue(0).toLocal8Bit(), QUrl::TolerantMode));
    sendResult();
}

void Standard::getEnv()
{
    if (!acceptCount(1, 1))
        return;
    beginResult(FCStatus::Ok);
    addStringReturn(0, false, environmentValue(paramValue(0)));
    sendResult();
}

void Standard::setEnv()
{
    if (!acceptCount(2, 2))
        return;
    // No buffer of fixed size: any length goes; a name the system refuses
    // ("=" in it, empty) answers 1, not changed.
    const bool changed = qputenv(paramValue(0).toLocal8Bit(), paramValue(1).toLocal8Bit());
    answerInt(0, changed ? 0 : 1);
}

void Standard::isRunning()
{
    if (!acceptCount(1, 1))
        return;
    const QString wanted = paramValue(0);
    View *owner = view();
    const QString group = owner ? owner->procId().section(QLatin1Char(':'), 0, 0) : QString();
    int running = 0;
    const QStringList ids = View::procIds();
    for (const QString &id : ids) {
        if (id.section(QLatin1Char(':'), 0, 0) != group)
            continue;
        View *other = findView(id);
        if (other && other->applicationText() == wanted) {
            running = 1;
            break;
        }
    }
    answerInt(0, running);
}

void Standard::feInfo()
{
    if (!acceptCount(1, -1))
        return;
    const QString property = paramValue(0).toLower();
    if (property == QLatin1String("browsername") && connection && connection->isOmnivue()) {
        runJavaScript(QStringLiteral("wpkqa.browserName()"));
        return;
    }
    const int count = paramCount();
    const auto exactlyOne = [this, count] {
        if (count == 1)
            return true;
        returnStatus(FCStatus::WrongCall);
        return false;
    };
    QString answer;
    if (property == QLatin1String("devicemodel")) {
        if (!exactlyOne())
            return;
        answer = QStringLiteral("desktop");
    } else if (property == QLatin1String("fename")) {
        if (!exactlyOne())
            return;
        answer = QStringLiteral("Ostrand Desktop Client");
    } else if (property == QLatin1String("ostype")) {
        if (!exactlyOne())
            return;
        answer = QStringLiteral("WINDOWS");
    } else if (property == QLatin1String("osversion")) {
        if (!exactlyOne())
            return;
        answer = osVersionString();
    } else if (property == QLatin1String("numscreens")) {
        if (!exactlyOne())
            return;
        answer = QString::number(qMax(1, int(QGuiApplication::screens().size())));
    } else if (property == QLatin1String("screenresolution")) {
        if (count > 2) {
            returnStatus(FCStatus::WrongCall);
            return;
        }
        QScreen *screen = screenNumber(count == 2 ? paramValue(1).toInt() : 1);
        const QRect area = screen ? screen->availableGeometry() : QRect();
        answer = QStringLiteral("%1x%2").arg(area.width()).arg(area.height());
    } else if (property == QLatin1String("ppi")) {
        if (count > 2) {
            returnStatus(FCStatus::WrongCall);
            return;
        }
        const int n = count == 2 ? paramValue(1).toInt() : 1;
        const int screens = int(QGuiApplication::screens().size());
        if (n < 1) {
            dispatcher->sendStatus(FCStatus::Failed,
                                   QStringLiteral("Screen number (%1) must be > 0").arg(n));
            return;
        }
        if (n > screens) {
            dispatcher->sendStatus(
                FCStatus::Failed,
                QStringLiteral("No screen number %1, %2 screens detected").arg(n).arg(screens));
            return;
        }
        answer = QString::number(screenNumber(n)->logicalDotsPerInch(), 'g', 6);
    } else if (property == QLatin1String("ip")) {
        if (!exactlyOne())
            return;
        answer = connection ? connection->clientAddress() : QString();
    } else if (property == QLatin1String("fepath")) {
        if (!exactlyOne())
            return;
        answer = QCoreApplication::applicationDirPath();
    } else if (property == QLatin1String("datadirectory")) {
        if (!exactlyOne())
            return;
        answer = fileTransferCachePath();
        makePrivateFolder(answer);
    } else if (property == QLatin1String("dictionariesdirectory")) {
        if (!exactlyOne())
            return;
        answer = dictionariesPath();
        makePrivateFolder(answer);
    } else if (property == QLatin1String("isactivex")) {
        if (!exactlyOne())
            return;
        answer = startedAsAutomationServer() ? QStringLiteral("1") : QStringLiteral("0");
    } else if (property == QLatin1String("target")) {
        if (!exactlyOne())
            return;
        answer = compilerTarget();
    } else if (property == QLatin1String("windowsize")) {
        if (!exactlyOne())
            return;
        View *owner = view();
        auto *root =
            dynamic_cast<NUserInterface *>(owner ? owner->userInterfaceNode().get() : nullptr);
        const NodePointer window = root ? root->currentWindow() : NodePointer();
        QWidget *widget = window ? window->widget() : nullptr;
        if (!widget && root)
            widget = root->widget();
        if (widget)
            answer = QStringLiteral("%1x%2").arg(widget->width()).arg(widget->height());
    } else if (property == QLatin1String("userpreferredlang")) {
        if (!exactlyOne())
            return;
        answer = FrontCallHost::instance()->language();
    }
    beginResult(FCStatus::Ok);
    addStringReturn(0, answer.isNull(), answer);
    sendResult();
}
