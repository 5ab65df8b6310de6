// Sending through the desktop mail program with Simple MAPI: its compose
// window opens with the recipients, subject, body and files of the mail.
#include "mailtables.h"
#include "platform/mapi/mapiapi.h"

int sendMailByMAPI(int mail)
{
    MailTables &tables = mailTables();
    setMailError(mail, Mapi::Success);
    MapiApi *api = MapiApi::current();
    if (!api->load()) {
        setMailError(mail, Mapi::LibraryNotFound);
        return 0;
    }

    QList<MapiFile> files;
    for (const QString &path : tables.attachments.value(mail)) {
        MapiFile file;
        file.pathName = path;
        files.append(file);
    }
    // The sender is one more recipient to the mail program: it sets no
    // originator.
    QList<MapiRecipient> recipients;
    for (const MailRecipient &record : tables.recipients.value(mail)) {
        MapiRecipient recipient;
        recipient.recipientClass = record.kind == MailRecipient::CC    ? Mapi::Cc
                                   : record.kind == MailRecipient::BCC ? Mapi::Bcc
                                                                       : Mapi::To;
        recipient.name = record.name.isNull() ? QLatin1String("") : record.name;
        recipient.address = QStringLiteral("SMTP:%1").arg(record.address);
        recipients.append(recipient);
    }

    int result = 0;
    if (!api->resolveLogon()) {
        setMailError(mail, Mapi::FunctionsNotFound);
    } else {
        quintptr session = 0;
        const quint32 logon = api->logon(0, Mapi::LogonUi, &session);
        setMailError(mail, int(logon));
        if (logon == Mapi::Success) {
            MapiMessage message;
            message.subject = tables.subject.value(mail);
            message.noteText = tables.body.value(mail);
            message.flags = Mapi::Sent;
            message.recipients = recipients;
            message.files = files;
            const quint32 sent = api->sendMail(session, 0, message,
                                               Mapi::LogonUi | Mapi::Dialog | Mapi::ForceDownload);
            setMailError(mail, int(sent));
            result = sent == Mapi::Success ? 1 : 0;
            api->logoff(session, 0, 0);
        }
    }
    api->unload();
    return result;
}
