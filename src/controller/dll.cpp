#include "controller/dll.h"

#include "controller/fcdispatcher.h"
#include "extensions/fcapi/fcextensioncallbacks.h"
#include "view/aui/auifunctioncallparameter.h"
#include "view/core/auivocabulary.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibrary>
#include <QList>

#include <cstring>

namespace {

struct StackValue
{
    int type = FCEXT_TYPE_INTEGER;
    QString text;
    bool isNull = false;
};

// Process-wide, used on the GUI thread only: calls never overlap.
QHash<QString, QLibrary *> &libraries()
{
    static QHash<QString, QLibrary *> loaded;
    return loaded;
}
QList<StackValue> &valueStack()
{
    static QList<StackValue> stack;
    return stack;
}
QHash<QString, QString> &variables()
{
    static QHash<QString, QString> values;
    return values;
}
short callParamCount = 0;
short callReturnCount = 0;

const QString integerType = QStringLiteral("INTEGER");
const QString smallintType = QStringLiteral("SMALLINT");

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
        bytes = boundedLocal8Bit(QCoreApplication::applicationDirPath());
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
    if (name && value)
        variables().insert(*name, *value);
}

void fcExtGetVariable(const QString *name, QString *value)
{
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
    return variables().value(name);
}

void DLL::clearExtensionVariables()
{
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
    callParamCount = short(paramCount);
    callReturnCount = short(returnCount);
    if (isPathLike(moduleName)) {
        dispatcher->sendStatus(FCStatus::NoLibrary, QString());
        return;
    }
    QLibrary *library = nullptr;
    auto it = libraries().constFind(moduleName);
    if (it != libraries().constEnd()) {
        library = it.value();
        if (!library) {
            dispatcher->sendStatus(FCStatus::NoLibrary, QString());
            return;
        }
    } else {
        library = loadLibrary(moduleName);
        if (!library) {
            dispatcher->sendStatus(FCStatus::NoLibrary, QString());
            return;
        }
        libraries().insert(moduleName, library);
        if (auto initialize = FCExtensionHook(library->resolve("initialize")))
            initialize();
    }
    const QByteArray symbol = dispatcher->name.toLocal8Bit();
    auto function =
        symbol.isEmpty() ? nullptr : FCExtensionFunction(library->resolve(symbol.constData()));
    if (!function) {
        dispatcher->sendStatus(FCStatus::NoFunction, QString());
        return;
    }

    valueStack().clear();
    for (const NodePointer &child : dispatcher->current->childNodes()) {
        auto *parameter = dynamic_cast<AuiFunctionCallParameter *>(child.get());
        if (!parameter)
            continue;
        const QString &type = parameter->getDataType();
        const QString &value = parameter->getValue();
        if (type == integerType || type == smallintType)
            push(FCEXT_TYPE_INTEGER, QString::number(value.toInt()), false);
        else
            // DATE, DECIMAL and the other types travel as their text, so that
            // the parameters after them keep their places.
            push(FCEXT_TYPE_STRING, value, value.isNull());
    }

    const int returned = function(&callbackTable);
    beginResult(returned < 0 ? FCStatus::WrongCall : FCStatus::Ok);
    for (int position = returnCount; position >= 1; --position) {
        StackValue top;
        if (!pop(top))
            continue;
        if (top.type == FCEXT_TYPE_INTEGER)
            addIntReturn(position, top.isNull, top.text.toInt());
        else
            addStringReturn(position, top.text.isNull(), top.text);
    }
    valueStack().clear();
    sendResult();
}

int DLL::unloadLibrary(const QString &moduleName)
{
    if (!libraries().contains(moduleName))
        return -1;
    QLibrary *library = libraries().value(moduleName);
    int answer = 0;
    if (library) {
        if (auto finalize = FCExtensionHook(library->resolve("finalize")))
            finalize();
        answer = library->unload() ? 0 : -2;
        delete library;
    }
    libraries().remove(moduleName);
    return answer;
}

QStringList DLL::loadedLibraries()
{
    return libraries().keys();
}
