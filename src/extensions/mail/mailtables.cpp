#include "mailtables.h"

void MailTables::clear()
{
    lastError.clear();
    errorDetail.clear();
    smtpServer.clear();
    subject.clear();
    body.clear();
    recipients.clear();
    attachments.clear();
}

void MailTables::remove(int mail)
{
    lastError.remove(mail);
    errorDetail.remove(mail);
    smtpServer.remove(mail);
    subject.remove(mail);
    body.remove(mail);
    recipients.remove(mail);
    attachments.remove(mail);
}

int MailTables::create()
{
    int mail = 0;
    while (lastError.contains(mail))
        ++mail;
    lastError.insert(mail, 0);
    errorDetail.insert(mail, QString());
    smtpServer.insert(mail, QString());
    subject.insert(mail, QString());
    body.insert(mail, QString());
    return mail;
}

MailTables &mailTables()
{
    static MailTables tables;
    return tables;
}

void setMailError(int mail, int code)
{
    mailTables().lastError.insert(mail, code);
}

void setMailError(int mail, int code, const QString &detail)
{
    mailTables().lastError.insert(mail, code);
    mailTables().errorDetail.insert(mail, detail);
}
