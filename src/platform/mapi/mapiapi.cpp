#include "mapiapi.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace {

// xdg-email opens the desktop mail client's compose window. Its exit codes:
// 0 done, 1 syntax, 2 a file missing, 3 no tool, 4 the action failed, 5 a
// file unreadable. A cancel in the mail client cannot be seen from here.
class XdgEmailMapi : public MapiApi
{
public:
    bool load() override
    {
        m_program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
        return !m_program.isEmpty();
    }
    bool resolveLogon() override { return true; }
    quint32 logon(quintptr, quint32, quintptr *session) override
    {
        if (session)
            *session = 1;
        return Mapi::Success;
    }
    quint32 sendMail(quintptr, quintptr, const MapiMessage &message, quint32) override;
    quint32 logoff(quintptr, quintptr, quint32) override { return Mapi::Success; }
    void unload() override { m_program.clear(); }

private:
    QString m_program;
};

const QString smtpPrefix = QStringLiteral("SMTP:");

QString bareAddress(const QString &address)
{
    return address.startsWith(smtpPrefix, Qt::CaseInsensitive) ? address.mid(smtpPrefix.size())
                                                               : address;
}

quint32 XdgEmailMapi::sendMail(quintptr, quintptr, const MapiMessage &message, quint32)
{
    if (m_program.isEmpty())
        return Mapi::LibraryNotFound;
    QStringList arguments;
    QStringList to;
    for (const MapiRecipient &recipient : message.recipients) {
        const QString address = bareAddress(recipient.address);
        // xdg-email reads a leading "-" as an option: such an address could
        // otherwise take the next argument (an attachment) as its value.
        if (address.isEmpty() || address.startsWith(QLatin1Char('-')))
            return Mapi::InvalidRecips;
        if (recipient.recipientClass == Mapi::Cc)
            arguments << QStringLiteral("--cc") << address;
        else if (recipient.recipientClass == Mapi::Bcc)
            arguments << QStringLiteral("--bcc") << address;
        else
            to << address;
    }
    if (!message.subject.isEmpty())
        arguments << QStringLiteral("--subject") << message.subject;
    if (!message.noteText.isEmpty())
        arguments << QStringLiteral("--body") << message.noteText;
    for (const MapiFile &file : message.files)
        arguments << QStringLiteral("--attach") << file.pathName;
    arguments << to;

    // An argument list, never a shell. The mail client may run on after a
    // few seconds: the message is then in its hands.
    auto *process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(m_program, arguments);
    if (!process->waitForStarted(5000)) {
        delete process;
        return Mapi::Failure;
    }
    process->closeWriteChannel();
    if (!process->waitForFinished(3000)) {
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return Mapi::Success;
    }
    const int code = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    delete process;
    switch (code) {
    case 0:
        return Mapi::Success;
    case 2:
        return Mapi::AttachmentNotFound;
    case 5:
        return Mapi::AttachmentOpenFailure;
    case 3:
        return Mapi::LibraryNotFound;
    default:
        return Mapi::Failure;
    }
}

MapiApi *&installed()
{
    static MapiApi *api = nullptr;
    return api;
}

} // namespace

MapiApi::~MapiApi() = default;

MapiApi *MapiApi::current()
{
    if (installed())
        return installed();
    static XdgEmailMapi platform;
    return &platform;
}

void MapiApi::install(MapiApi *api)
{
    installed() = api;
}
