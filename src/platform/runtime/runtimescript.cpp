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
        } else if (word == "hold") {
            step.kind = RuntimeStep::Hold;
        } else if (word == "release") {
            step.kind = RuntimeStep::Release;
        } else if (const QList<QByteArray> parts = word.simplified().split(' ');
                   parts.size() == 3 && (parts[0] == "putfile" || parts[0] == "getfile")) {
            step.kind = parts[0] == "putfile" ? RuntimeStep::PutFile : RuntimeStep::GetFile;
            step.first = QString::fromUtf8(parts[1]);
            step.second = QString::fromUtf8(parts[2]);
        } else {
            step.message = line + '\n';
        }
        steps.append(step);
    }
    if (!continued.isEmpty()) {
        continued.chop(1);
        RuntimeStep step;
        step.message = continued + '\n';
        steps.append(step);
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
