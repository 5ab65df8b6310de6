// The front-call exports of the mail library: compose a mail step by step
// under a numbered identifier, send it over SMTP or through the desktop mail
// client, and read back the text of its last error.
#include "extensions/fcapi/fcextensionframe.h"
#include "mailtables.h"

#include <QString>

using namespace FCExtensionFrame;

namespace {

int popMail(const FCExtensionCallbacks *cb)
{
    int mail = -1;
    short isNull = 0;
    cb->fcExtPopInt(&mail, &isNull);
    return mail;
}

bool inUse(int mail)
{
    return mailTables().lastError.contains(mail);
}

// The calls that change a mail answer 0 for an identifier not in use, else
// 1 once the change is made.
template<typename Change>
int changeMail(const FCExtensionCallbacks *cb, int mail, Change change)
{
    if (!inUse(mail)) {
        pushInt(cb, 0);
        return 0;
    }
    change();
    pushInt(cb, 1);
    return 0;
}

// SetSmtp, SetSubject, SetBody: one text replaced.
int setText(const FCExtensionCallbacks *cb, QMap<int, QString> MailTables::*table)
{
    if (!countsFit(cb, 2))
        return -1;
    const QString text = popText(cb);
    const int mail = popMail(cb);
    return changeMail(cb, mail, [&] { (mailTables().*table).insert(mail, text); });
}

int addRecipient(const FCExtensionCallbacks *cb, int kind)
{
    if (!countsFit(cb, 3))
        return -1;
    const QString address = popText(cb);
    const QString name = popText(cb);
    const int mail = popMail(cb);
    return changeMail(cb, mail, [&] {
        mailTables().recipients[mail].append(MailRecipient{name, address, kind});
    });
}

int send(const FCExtensionCallbacks *cb, int (*sender)(int))
{
    if (!countsFit(cb, 1))
        return -1;
    const int mail = popMail(cb);
    if (!inUse(mail)) {
        pushInt(cb, 0);
        return -2;
    }
    pushInt(cb, sender(mail));
    return 0;
}

QString errorText(int code, const QString &detail)
{
    switch (code) {
    case 1:
        return QStringLiteral("The user canceled one of the dialog boxes. No message was sent.");
    case 2:
        return QStringLiteral("One or more unspecified errors occurred. No message was sent.");
    case 3:
        return QStringLiteral("There was no default logon, and the user failed to log on "
                              "successfully when the logon dialog box was displayed. No message "
                              "was sent.");
    case 5:
        return QStringLiteral("There was insufficient memory to proceed. No message was sent.");
    case 9:
        return QStringLiteral("There were too many file attachments. No message was sent.");
    case 10:
        return QStringLiteral("There were too many recipients. No message was sent.");
    case 11:
        return QStringLiteral("The specified attachment was not found. No message was sent.");
    case 12:
        return QStringLiteral("The specified attachment could not be opened. No message was sent.");
    case 14:
        return QStringLiteral(
            "A recipient did not appear in the address list. No message was sent.");
    case 15:
        return QStringLiteral("The type of a recipient was not MAPI_TO, MAPI_CC, or MAPI_BCC. No "
                              "message was sent.");
    case 18:
        return QStringLiteral("The text in the message was too large. No message was sent.");
    case 21:
        return QStringLiteral("A recipient matched more than one of the recipient descriptor "
                              "structures and MAPI_DIALOG was not set. No message was sent.");
    case 25:
        return QStringLiteral(
            "One or more recipients were invalid or did not resolve to any address.");
    case 1000:
        return QStringLiteral(
            "MAPI library not found on the system. Check if mapi32.dll is installed.");
    case 1001:
        return QStringLiteral("Needed functions can't be found in current MAPI library. "
                              "mapi32.dll may be corrupted.");
    case -70001:
        return QStringLiteral("Socket not initialized.");
    case -70002:
        return QStringLiteral("Failed to connect to smtp server.") + detail;
    case -70003:
        return QStringLiteral("Failed to send message.") + detail;
    case -70004:
        return QStringLiteral("'From' is missing.");
    case -70005:
        return QStringLiteral("No addressee. At least one To, CC or BCC should be specified.");
    case -70006:
        return QStringLiteral("Problem with attachment ") + detail +
               QStringLiteral(" (File not found or file not readable).");
    default:
        return QString();
    }
}

} // namespace

extern "C" {

FCEXT_EXPORT void initialize(void)
{
    mailTables().clear();
}

FCEXT_EXPORT void finalize(void)
{
    mailTables().clear();
}

FCEXT_EXPORT int Init(const FCExtensionCallbacks *cb)
{
    if (!countsFit(cb, 0))
        return -1;
    pushInt(cb, mailTables().create());
    return 0;
}

FCEXT_EXPORT int Close(const FCExtensionCallbacks *cb)
{
    if (!countsFit(cb, 1))
        return -1;
    const int mail = popMail(cb);
    return changeMail(cb, mail, [mail] { mailTables().remove(mail); });
}

FCEXT_EXPORT int SetSmtp(const FCExtensionCallbacks *cb)
{
    return setText(cb, &MailTables::smtpServer);
}

FCEXT_EXPORT int SetSubject(const FCExtensionCallbacks *cb)
{
    return setText(cb, &MailTables::subject);
}

FCEXT_EXPORT int SetBody(const FCExtensionCallbacks *cb)
{
    return setText(cb, &MailTables::body);
}

FCEXT_EXPORT int AddAttachment(const FCExtensionCallbacks *cb)
{
    if (!countsFit(cb, 2))
        return -1;
    const QString path = popText(cb);
    const int mail = popMail(cb);
    return changeMail(cb, mail, [&] { mailTables().attachments[mail].append(path); });
}

FCEXT_EXPORT int SetFrom(const FCExtensionCallbacks *cb)
{
    return addRecipient(cb, MailRecipient::Sender);
}

FCEXT_EXPORT int AddTo(const FCExtensionCallbacks *cb)
{
    return addRecipient(cb, MailRecipient::To);
}

FCEXT_EXPORT int AddCC(const FCExtensionCallbacks *cb)
{
    return addRecipient(cb, MailRecipient::CC);
}

FCEXT_EXPORT int AddBCC(const FCExtensionCallbacks *cb)
{
    return addRecipient(cb, MailRecipient::BCC);
}

FCEXT_EXPORT int SendMailSMTP(const FCExtensionCallbacks *cb)
{
    return send(cb, [](int mail) { return sendMailBySMTP(mail); });
}

FCEXT_EXPORT int SendMailMAPI(const FCExtensionCallbacks *cb)
{
    return send(cb, sendMailByMAPI);
}

FCEXT_EXPORT int GetError(const FCExtensionCallbacks *cb)
{
    if (!countsFit(cb, 1))
        return -1;
    const int mail = popMail(cb);
    QString text;
    if (!inUse(mail))
        text = QStringLiteral("Invalid Identifier.");
    else
        text = errorText(mailTables().lastError.value(mail), mailTables().errorDetail.value(mail));
    cb->fcExtPushQString(&text);
    return 0;
}

} // extern "C"
