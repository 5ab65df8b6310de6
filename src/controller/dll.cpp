#include "controller/dll.h"

#include "controller/fcdispatcher.h"
#include "extensions/fcapi/fcextensioncallbacks.h"
#include "view/aui/auifunctioncallparameter.h"
#include "view/core/auivocabulary.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibrary>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QThread>

#include <cstring>
#include <utility>

// One value of the stack; also the parameters and results of a call.
struct StackValue
{
    int type = FCEXT_TYPE_INTEGER;
    QString text;
    bool isNull = false;
};

// One call of an extension function, taken from its FunctionCall node when
// it came: the runtime may send the next before this one's turn.
struct ExtensionCall
{
    QPointer<DLL> module;
    quint64 id = 0;
    QString moduleName;
    QByteArray symbol;
    int paramCount = 0;
    int returnCount = 0;
    QList<StackValue> parameters;
    // What the function left: its result and the stack.
    int returned = 0;
    QList<StackValue> left;
    int status = FCStatus::Ok;
};

namespace {

// The system's mail library: its functions run on the mail thread.
const QString mailModule = QStringLiteral("sorvex");

// The loaded libraries are used on the GUI thread only. The stack and the
// counts are those of the thread a function runs on (the GUI thread or the
// mail thread), and belong to the one call that runs there: the turns keep
// the calls of a thread from overlapping. The variables are read from
// anywhere.
QHash<QString, QLibrary *> &libraries()
{
    static QHash<QString, QLibrary *> loaded;
    return loaded;
}
QList<StackValue> &valueStack()
{
    static thread_local QList<StackValue> stack;
    return stack;
}
QMutex variablesLock;
QHash<QString, QString> &variables()
{
    static QHash<QString, QString> values;
    return values;
}
thread_local short callParamCount = 0;
thread_local short callReturnCount = 0;
thread_local QString frontEndPath;

const QString integerType = QStringLiteral("INTEGER");
const QString smallintType = QStringLiteral("SMALLINT");
const QString stringType = QStringLiteral("STRING");

// The extension calls of one thread, one after the other, whatever their
// connection. A turn ends with finish(): at once, or when the mail thread's
// answer is back. Both kinds of turns are taken on the GUI thread.
class ExtensionTurns : public QObject
{
public:
    // The mail library's calls, and those of every other library: a send
    // that waits on its server holds no other library's call.
    static ExtensionTurns *of(const QString &moduleName)
    {
        // Never deleted: a mail call's answer may still be on its way.
        static auto *mail = new ExtensionTurns;
        static auto *others = new ExtensionTurns;
        return moduleName == mailModule ? mail : others;
    }

    void enqueue(std::function<void()> step)
    {
        m_waiting.append(std::move(step));
        runWaiting();
    }
    void finish()
    {
        m_busy = false;
        runWaiting();
    }

private:
    // A step that runs a loop of its own (a library's dialog) may meet new
    // calls in it: they wait until it is done.
    void runWaiting()
    {
        if (m_running)
            return;
        m_running = true;
        while (!m_busy && !m_waiting.isEmpty()) {
            m_busy = true;
            const std::function<void()> step = m_waiting.takeFirst();
            step();
        }
        m_running = false;
    }

    QList<std::function<void()>> m_waiting;
    bool m_busy = false;
    bool m_running = false;
};

// The thread the mail library's functions run on, with an event loop of its
// own for what they leave behind (the desktop mail program's process).
QThread *mailThread = nullptr;
QObject *mailContext = nullptr;
// A function of the mail library runs there now.
bool mailCallRunning = false;

QObject *startedMailThread()
{
    if (!mailThread) {
        mailThread = new QThread;
        mailThread->setObjectName(QStringLiteral("extension mail"));
        mailContext = new QObject;
        mailContext->moveToThread(mailThread);
        mailThread->start();
    }
    return mailContext;
}

// Only while no function runs there: a send may still take up to its
// deadline.
void stopMailThread()
{
    if (!mailThread)
        return;
    mailThread->quit();
    mailThread->wait();
    delete std::exchange(mailContext, nullptr);
    delete std::exchange(mailThread, nullptr);
}

// The library whose function runs on the GUI thread now, in its own loop.
const QLibrary *runningHere = nullptr;

void push(int type, const QString &text, bool isNull)
{
    valueStack().append(StackValue{type, text, isNull});
}

bool pop(StackValue &value)
{
    if (valueStack().isEmpty())
        return false;
    value = valueStack().takeLast();
    return true;
}

// The text in the local 8-bit encoding, cut on a character boundary so that
// its length fits the 16-bit length of the callbacks.
QByteArray boundedLocal8Bit(const QString &text)
{
    // Every UTF-16 unit takes at least one byte: no longer prefix can fit.
    qsizetype units = qMin<qsizetype>(text.size(), FCEXT_MAX_TEXT);
    QByteArray bytes = QStringView(text).left(units).toLocal8Bit();
    while (bytes.size() > FCEXT_MAX_TEXT && units > 0) {
        // At most three bytes per unit: dropping a third of the excess never
        // cuts more than needed.
        units -= qMax<qsizetype>(1, (bytes.size() - FCEXT_MAX_TEXT) / 3);
        if (units > 0 && text.at(units - 1).isHighSurrogate())
            --units;
        units = qMax<qsizetype>(units, 0);
        bytes = QStringView(text).left(units).toLocal8Bit();
    }
    return bytes;
}

short fcExtParamCount()
{
    return callParamCount;
}

short fcExtReturnCount()
{
    return callReturnCount;
}

void fcExtPopInt(int *value, short *isNull)
{
    StackValue top;
    if (!pop(top))
        return;
    if (value)
        *value = top.text.toInt();
    if (isNull)
        *isNull = top.isNull ? 1 : 0;
}

void fcExtPushInt(int value, short isNull)
{
    push(FCEXT_TYPE_INTEGER, QString::number(value), isNull != 0);
}

void fcExtPopLocal8Bit(char *buffer, short *length, short *isNull)
{
    StackValue top;
    if (!pop(top))
        return;
    if (isNull)
        *isNull = top.isNull ? 1 : 0;
    if (top.isNull || top.text.isNull()) {
        if (length)
            *length = 0;
        return;
    }
    const QByteArray bytes = boundedLocal8Bit(top.text);
    if (buffer) {
        std::memcpy(buffer, bytes.constData(), size_t(bytes.size()));
        buffer[bytes.size()] = '\0';
    }
    if (length)
        *length = short(bytes.size());
}

void fcExtPushLocal8Bit(const char *text, short length, short isNull)
{
    if (isNull) {
        push(FCEXT_TYPE_STRING, QString(), true);
        return;
    }
    QString value;
    if (text)
        value = length >= 0 ? QString::fromLocal8Bit(text, length) : QString::fromLocal8Bit(text);
    if (value.isNull())
        value = QLatin1String("");
    push(FCEXT_TYPE_STRING, value, false);
}

void fcExtFrontEndValue(const char *name, char *buffer, short *length)
{
    const QString key = name ? QString::fromLatin1(name) : QString();
    QByteArray bytes;
    if (key == QLatin1String("frontEndPath"))
        bytes = boundedLocal8Bit(frontEndPath);
    if (buffer) {
        std::memcpy(buffer, bytes.constData(), size_t(bytes.size()));
        buffer[bytes.size()] = '\0';
    }
    if (length)
        *length = short(bytes.size());
}

void fcExtPopUtf16(unsigned short *buffer, short *length, short *isNull)
{
    StackValue top;
    if (!pop(top))
        return;
    if (isNull)
        *isNull = top.isNull ? 1 : 0;
    if (top.isNull || top.text.isNull()) {
        if (length)
            *length = 0;
        return;
    }
    qsizetype units = qMin<qsizetype>(top.text.size(), FCEXT_MAX_TEXT);
    // A surrogate pair stays whole.
    if (units < top.text.size() && units > 0 && top.text.at(units - 1).isHighSurrogate())
        --units;
    if (buffer) {
        std::memcpy(buffer, top.text.utf16(), size_t(units) * sizeof(unsigned short));
        buffer[units] = 0;
    }
    if (length)
        *length = short(units);
}

void fcExtPushUtf16(const unsigned short *text, short maxLength, short isNull)
{
    if (isNull) {
        push(FCEXT_TYPE_STRING, QString(), true);
        return;
    }
    qsizetype size = 0;
    // With a maximum nothing past it is read.
    if (text)
        while ((maxLength < 0 || size < maxLength) && text[size] != 0)
            ++size;
    QString value = QString::fromUtf16(reinterpret_cast<const char16_t *>(text), size);
    if (value.isNull())
        value = QLatin1String("");
    push(FCEXT_TYPE_STRING, value, false);
}

void fcExtPopQString(QString *out)
{
    StackValue top;
    const bool popped = pop(top);
    if (out)
        *out = popped ? top.text : QString();
}

void fcExtPushQString(const QString *text)
{
    const QString value = text ? *text : QString();
    push(FCEXT_TYPE_STRING, value, value.isNull());
}

int fcExtTopType()
{
    return valueStack().isEmpty() ? FCEXT_STACK_EMPTY : valueStack().last().type;
}

void fcExtSetVariable(const QString *name, const QString *value)
{
    const QMutexLocker locked(&variablesLock);
    if (name && value)
        variables().insert(*name, *value);
}

void fcExtGetVariable(const QString *name, QString *value)
{
    const QMutexLocker locked(&variablesLock);
    if (!name || !value || variables().isEmpty())
        return;
    const auto it = variables().constFind(*name);
    if (it != variables().constEnd())
        *value = it.value();
}

const FCExtensionCallbacks callbackTable = {
    fcExtParamCount,    fcExtReturnCount,   fcExtPopInt,      fcExtPushInt,     fcExtPopLocal8Bit,
    fcExtPushLocal8Bit, fcExtFrontEndValue, fcExtPopUtf16,    fcExtPushUtf16,   fcExtPopQString,
    fcExtPushQString,   fcExtTopType,       fcExtSetVariable, fcExtGetVariable,
};

QString callName(const ExtensionCall &call)
{
    return call.moduleName + QLatin1Char('.') + QString::fromLocal8Bit(call.symbol);
}

// Beside the program first, as Windows looks; then the system's own search.
QLibrary *loadLibrary(const QString &moduleName)
{
    auto *library =
        new QLibrary(QCoreApplication::applicationDirPath() + QLatin1Char('/') + moduleName);
    if (library->load())
        return library;
    library->setFileName(moduleName);
    if (library->load())
        return library;
    delete library;
    return nullptr;
}

} // namespace

bool DLL::hasFunction(const QString &) const
{
    return false;
}

QString DLL::extensionVariable(const QString &name)
{
    const QMutexLocker locked(&variablesLock);
    return variables().value(name);
}

void DLL::clearExtensionVariables()
{
    const QMutexLocker locked(&variablesLock);
    variables().clear();
}

bool DLL::isPathLike(const QString &moduleName)
{
    return moduleName.isEmpty() || moduleName.contains(QLatin1Char('/')) ||
           moduleName.contains(QLatin1Char('\\')) || moduleName.contains(QLatin1Char(':')) ||
           moduleName == QLatin1String(".") || moduleName == QLatin1String("..");
}

void DLL::call(const QString &moduleName, FCDispatcher *dispatcher, int paramCount, int returnCount)
{
    if (isPathLike(moduleName)) {
        dispatcher->sendStatus(FCStatus::NoLibrary, QString());
        return;
    }
    auto call = std::make_shared<ExtensionCall>();
    call->module = this;
    call->id = deferReply();
    call->moduleName = moduleName;
    call->symbol = dispatcher->name.toLocal8Bit();
    call->paramCount = paramCount;
    call->returnCount = returnCount;
    for (const NodePointer &child : dispatcher->current->childNodes()) {
        auto *parameter = dynamic_cast<AuiFunctionCallParameter *>(child.get());
        if (!parameter)
            continue;
        const QString &type = parameter->getDataType();
        const QString &value = parameter->getValue();
        // Only the two types of the fixed interface are pushed: a DATE,
        // DECIMAL or other value leaves the stack as it is.
        if (type == integerType || type == smallintType)
            call->parameters.append(
                StackValue{FCEXT_TYPE_INTEGER, QString::number(value.toInt()), false});
        else if (type == stringType)
            call->parameters.append(StackValue{FCEXT_TYPE_STRING, value, value.isNull()});
    }
    ExtensionTurns::of(moduleName)->enqueue([call] { runInTurn(call); });
}

void DLL::runInTurn(const std::shared_ptr<ExtensionCall> &call)
{
    ExtensionTurns *turns = ExtensionTurns::of(call->moduleName);
    // Its connection went while it waited, or the runtime moved on to a
    // newer call and was told this one failed: it must not run then.
    if (!call->module || !call->module->replyStillWanted(call->id, callName(*call))) {
        turns->finish();
        return;
    }
    QLibrary *library = nullptr;
    auto it = libraries().constFind(call->moduleName);
    if (it != libraries().constEnd()) {
        library = it.value();
    } else if ((library = loadLibrary(call->moduleName))) {
        libraries().insert(call->moduleName, library);
        if (auto initialize = FCExtensionHook(library->resolve("initialize")))
            initialize();
    }
    auto function = library && !call->symbol.isEmpty()
                        ? FCExtensionFunction(library->resolve(call->symbol.constData()))
                        : nullptr;
    if (!function) {
        call->status = library ? FCStatus::NoFunction : FCStatus::NoLibrary;
        answer(*call);
        turns->finish();
        return;
    }

    // On the thread that runs the function.
    const auto run = [call, function, path = QCoreApplication::applicationDirPath()] {
        callParamCount = short(call->paramCount);
        callReturnCount = short(call->returnCount);
        frontEndPath = path;
        valueStack() = std::exchange(call->parameters, {});
        call->returned = function(&callbackTable);
        call->left = std::exchange(valueStack(), {});
    };
    if (call->moduleName != mailModule) {
        const QLibrary *outer = std::exchange(runningHere, library);
        run();
        runningHere = outer;
        answer(*call);
        turns->finish();
        return;
    }
    mailCallRunning = true;
    QMetaObject::invokeMethod(
        startedMailThread(),
        [call, run, turns] {
            run();
            QMetaObject::invokeMethod(
                turns,
                [call, turns] {
                    mailCallRunning = false;
                    answer(*call);
                    turns->finish();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void DLL::answer(const ExtensionCall &call)
{
    DLL *module = call.module;
    if (!module || !module->replyStillWanted(call.id, callName(call)))
        return;
    if (call.status != FCStatus::Ok) {
        module->dispatcher->sendStatus(call.status, QString());
        return;
    }
    module->beginResult(call.returned < 0 ? FCStatus::WrongCall : FCStatus::Ok);
    QList<StackValue> left = call.left;
    for (int position = call.returnCount; position >= 1; --position) {
        if (left.isEmpty())
            continue;
        const StackValue top = left.takeLast();
        if (top.type == FCEXT_TYPE_INTEGER)
            module->addIntReturn(position, top.isNull, top.text.toInt());
        else
            module->addStringReturn(position, top.text.isNull(), top.text);
    }
    module->sendResult();
}

int DLL::unloadLibrary(const QString &moduleName)
{
    if (!libraries().contains(moduleName))
        return -1;
    QLibrary *library = libraries().value(moduleName);
    // Its function is on the stack below, or runs on the mail thread: the
    // library stays.
    if (library && library == runningHere)
        return -2;
    if (moduleName == mailModule) {
        // Only at the program's end: the code stays mapped for the send
        // that still runs, and only the handle goes.
        if (mailCallRunning) {
            delete library;
            libraries().remove(moduleName);
            return -2;
        }
        stopMailThread();
    }
    int result = 0;
    if (library) {
        if (auto finalize = FCExtensionHook(library->resolve("finalize")))
            finalize();
        result = library->unload() ? 0 : -2;
        delete library;
    }
    libraries().remove(moduleName);
    return result;
}

void DLL::unloadLibraryInTurn(const QString &moduleName, QObject *context,
                              const std::function<void(int)> &done)
{
    const QPointer<QObject> guard(context);
    ExtensionTurns *turns = ExtensionTurns::of(moduleName);
    turns->enqueue([moduleName, guard, done, turns] {
        const int answer = unloadLibrary(moduleName);
        if (guard)
            done(answer);
        turns->finish();
    });
}

QStringList DLL::loadedLibraries()
{
    return libraries().keys();
}
