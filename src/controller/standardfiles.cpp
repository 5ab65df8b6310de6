// Module "standard": file and folder dialogs, file transfers and the base
// location of web components.
#include "common/dialogrunner.h"
#include "connection/connectionhost.h"
#include "controller/auiconnection.h"
#include "controller/fcdispatcher.h"
#include "controller/frontcallhost.h"
#include "controller/standard.h"
#include "view/core/view.h"
#include "view/nodes/nuserinterface.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

constexpr qint64 chunkBytes = 4096;
const QString httpPrefix = QStringLiteral("http");

} // namespace

void Standard::openFile()
{
    runFileDialog(int(DialogRunner::FileKind::OpenFile));
}

void Standard::openFiles()
{
    runFileDialog(int(DialogRunner::FileKind::OpenFiles));
}

void Standard::saveFile()
{
    runFileDialog(int(DialogRunner::FileKind::SaveFile));
}

void Standard::openDir()
{
    runFileDialog(int(DialogRunner::FileKind::OpenDirectory));
}

void Standard::runFileDialog(int kindValue)
{
    const auto kind = DialogRunner::FileKind(kindValue);
    const bool directory = kind == DialogRunner::FileKind::OpenDirectory;
    const int count = directory ? 2 : 4;
    if (!acceptCount(count, count))
        return;
    View *owner = view();
    if (!owner) {
        returnStatus(FCStatus::Failed);
        return;
    }
    DialogRunner::FileRequest request;
    request.kind = kind;
    request.directory = paramValue(0);
    if (request.directory.isEmpty())
        request.directory = owner->lastDirectory();
    if (!directory)
        request.filter = paramValue(1) + QStringLiteral(" (") + paramValue(2) + QLatin1Char(')');
    request.title = paramValue(count - 1);
    if (request.title.isEmpty()) {
        switch (kind) {
        case DialogRunner::FileKind::OpenFile:
        case DialogRunner::FileKind::OpenFiles:
        case DialogRunner::FileKind::AnyFile:
            request.title = QObject::tr("Open...");
            break;
        case DialogRunner::FileKind::SaveFile:
            request.title = tr("Save As...");
            break;
        case DialogRunner::FileKind::OpenDirectory:
            request.title = tr("Select Folder...");
            break;
        }
    }
    if (directory)
        owner->activateCurrentWindow();
    request.parent = dialogParent(true);
    setNativeDialogActive(true);
    const QPointer<View> guard = viewGuard;
    const QPointer<Standard> self(this);
    const quint64 call = deferReply();

    // A nested event loop: the View, the front end and this module may go.
    const QStringList chosen = DialogRunner::runFileDialog(request);

    if (!self || !guard) {
        // Nobody is left to answer, but the dialog is closed.
        if (self)
            setNativeDialogActive(false);
        else
            --s_dialogCount;
        return;
    }
    if (dialogWindow) {
        delete dialogWindow;
        dialogWindow = nullptr;
    } else {
        const NodePointer &root = guard->userInterfaceNode();
        if (guard->isStopped() || guard->isEnded() || !root || root->flags().removed) {
            setNativeDialogActive(false);
            return;
        }
    }
    setNativeDialogActive(false);
    if (!replyStillWanted(call, QStringLiteral("file dialog")))
        return;
    QString answer;
    if (kind == DialogRunner::FileKind::OpenFiles)
        answer = QString::fromUtf8(
            QJsonDocument(QJsonArray::fromStringList(chosen)).toJson(QJsonDocument::Compact));
    else
        answer = chosen.value(0);
    beginResult(FCStatus::Ok);
    addStringReturn(1, answer.isNull(), answer);
    sendResult();
    guard->activateCurrentWindow();
    if (guard)
        guard->setLastDirectory(chosen.value(0));
}

void Standard::putFile()
{
    if (!acceptCount(2, 2))
        return;
    const QString source = paramValue(0);
    transferFile = paramValue(1);
    if (source.startsWith(httpPrefix)) {
        QNetworkReply *reply =
            ConnectionHost::instance()->networkAccessManager()->get(QNetworkRequest(QUrl(source)));
        m_transferReply = reply;
        m_transferCall = deferReply();
        connect(reply, &QNetworkReply::finished, this, &Standard::finished_put_file);
        return;
    }
    answerInt(0, QFile::copy(source, transferFile) ? 1 : 0);
}

QNetworkReply *Standard::takeFinishedTransfer(const QString &what)
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return nullptr;
    // The reply goes on every path.
    reply->deleteLater();
    if (reply == m_transferReply)
        m_transferReply = nullptr;
    return replyStillWanted(m_transferCall, what.arg(reply->url().toString())) ? reply : nullptr;
}

void Standard::finished_put_file()
{
    QNetworkReply *reply = takeFinishedTransfer(QStringLiteral("download of %1"));
    if (!reply)
        return;
    if (reply->error() != QNetworkReply::NoError) {
        dispatcher->sendStatus(
            FCStatus::Failed,
            QStringLiteral("Download of %1 failed:%2")
                .arg(QString::fromLatin1(reply->url().toEncoded()), reply->errorString()));
        return;
    }
    if (writeReplyToFile(transferFile, reply))
        answerInt(0, 1);
}

bool Standard::writeReplyToFile(const QString &fileName, QNetworkReply *reply)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        dispatcher->sendStatus(
            FCStatus::Failed,
            QStringLiteral("Could not open %1 for writing: %2").arg(fileName, file.errorString()));
        return false;
    }
    QByteArray chunk;
    for (;;) {
        chunk = reply->read(chunkBytes);
        if (chunk.isEmpty())
            break;
        if (file.write(chunk) != chunk.size()) {
            dispatcher->sendStatus(
                FCStatus::Failed,
                QStringLiteral("Could not write data to %1: %2").arg(fileName, file.errorString()));
            return false;
        }
        if (chunk.size() < chunkBytes)
            break;
    }
    if (!file.flush()) {
        dispatcher->sendStatus(
            FCStatus::Failed,
            QStringLiteral("Could not write data to %1: %2").arg(fileName, file.errorString()));
        return false;
    }
    file.close();
    return true;
}

void Standard::getFile()
{
    if (!acceptCount(2, 2))
        return;
    transferFile = paramValue(0);
    const QString destination = paramValue(1);
    if (destination.startsWith(httpPrefix)) {
        QFile file(transferFile);
        if (!file.open(QIODevice::ReadOnly)) {
            dispatcher->sendStatus(FCStatus::Failed,
                                   QStringLiteral("Could not open %1 for reading: %2")
                                       .arg(transferFile, file.errorString()));
            return;
        }
        QNetworkRequest request{QUrl(destination)};
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QStringLiteral("application/octet-stream"));
        QNetworkReply *reply =
            ConnectionHost::instance()->networkAccessManager()->post(request, file.readAll());
        m_transferReply = reply;
        m_transferCall = deferReply();
        connect(reply, &QNetworkReply::finished, this, &Standard::finished_get_file);
        return;
    }
    answerInt(0, QFile::copy(transferFile, destination) ? 1 : 0);
}

void Standard::finished_get_file()
{
    QNetworkReply *reply = takeFinishedTransfer(QStringLiteral("upload to %1"));
    if (!reply)
        return;
    if (reply->error() != QNetworkReply::NoError) {
        dispatcher->sendStatus(FCStatus::Failed,
                               QStringLiteral("Upload of %1 to %2 failed: %3")
                                   .arg(transferFile, QString::fromLatin1(reply->url().toEncoded()),
                                        reply->errorString()));
        return;
    }
    reply->readAll();
    answerInt(0, 1);
}

void Standard::setWebComponentPath()
{
    if (!acceptCount(1, 1))
        return;
    QString path = paramValue(0);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    if (View *owner = view())
        owner->setWebComponentUrl(QUrl::fromUserInput(path));
    answerInt(0, 1);
}
