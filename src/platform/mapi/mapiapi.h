// Simple MAPI as the mail library calls it: load the library, log on, send one
// message through the mail program's compose window, log off. Results are
// Simple MAPI codes. The default implementation hands the message to the
// desktop mail client through xdg-email; tests install their own.
#pragma once

#include <QList>
#include <QString>

namespace Mapi {
enum Code : quint32 {
    Success = 0,
    UserAbort = 1,
    Failure = 2,
    AttachmentNotFound = 11,
    AttachmentOpenFailure = 12,
    InvalidRecips = 25,
    // The mail library's own codes.
    LibraryNotFound = 1000,
    FunctionsNotFound = 1001,
};
enum RecipientClass : quint32 { Originator = 0, To = 1, Cc = 2, Bcc = 3 };
constexpr quint32 LogonUi = 0x1;
constexpr quint32 Dialog = 0x8;
constexpr quint32 ForceDownload = 0x1000;
constexpr quint32 Sent = 0x4;
constexpr quint32 NoPosition = 0xFFFFFFFF;
} // namespace Mapi

// Null texts stand for the structures' null pointers.
struct MapiRecipient
{
    quint32 reserved = 0;
    quint32 recipientClass = Mapi::To;
    QString name;
    QString address;
    quint32 entryIdSize = 0;
};

struct MapiFile
{
    quint32 reserved = 0;
    quint32 flags = 0;
    quint32 position = Mapi::NoPosition;
    QString pathName;
    QString fileName;
    QString fileType;
};

struct MapiMessage
{
    quint32 reserved = 0;
    QString subject;
    QString noteText;
    QString messageType;
    QString dateReceived;
    QString conversationId;
    quint32 flags = 0;
    bool hasOriginator = false;
    // Empty lists are passed as a count of 0 and a null array.
    QList<MapiRecipient> recipients;
    QList<MapiFile> files;
};

class MapiApi
{
public:
    virtual ~MapiApi();

    // Loads "MAPI32.DLL"; false when it is not there.
    virtual bool load() = 0;
    // MAPILogon and MAPILogoff are both found in the loaded library.
    virtual bool resolveLogon() = 0;
    virtual quint32 logon(quintptr parent, quint32 flags, quintptr *session) = 0;
    virtual quint32 sendMail(quintptr session, quintptr parent, const MapiMessage &message,
                             quint32 flags) = 0;
    virtual quint32 logoff(quintptr session, quintptr parent, quint32 flags) = 0;
    virtual void unload() = 0;

    // The implementation in use: the one installed, else the platform's.
    static MapiApi *current();
    // nullptr restores the platform's.
    static void install(MapiApi *api);
};
