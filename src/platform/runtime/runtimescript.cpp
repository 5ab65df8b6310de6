#include "runtimescript.h"

#include <QFile>

QList<RuntimeStep> parseRuntimeScript(const QByteArray &text)
{
    QList<RuntimeStep> steps;
    QByteArray continued;
    const QList<QByteArray> lines = text.split('\n');
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!continued.isEmpty()) {
            line = continued + line;
            continued.clear();
        } else if (line.trimmed().isEmpty() || line.startsWith('#')) {
            continue;
        }
        if (line.endsWith('\\')) {
            continued = line + '\n';
            continue;
        }
        RuntimeStep step;
        const QByteArray word = line.trimmed();
        if (word == "wait") {
            step.kind = RuntimeStep::Wait;
        } else if (word == "close") {
            step.kind = RuntimeStep::Close;
        } else {
            step.message = line + '\n';
        }
        steps.append(step);
    }
    if (!continued.isEmpty()) {
        continued.chop(1);
        steps.append({RuntimeStep::Send, continued + '\n'});
    }
    return steps;
}

bool loadRuntimeScript(const QString &path, QList<RuntimeStep> *steps, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read the script %1: %2").arg(path, file.errorString());
        return false;
    }
    *steps = parseRuntimeScript(file.readAll());
    return true;
}
