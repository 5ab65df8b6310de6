// One credentials question and its answer, passed by pointer between the
// HTTP back ends, the web views and the Monitor, which answers it.
#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QUrl>

#include <array>

// Set to sslDialogRejected on a reply whose certificate errors were not
// accepted; the HTTP back end does not retry such a request.
inline constexpr char sslDialogProperty[] = "Kelmar-CBEHttpV2-Property-SSLDialog";
inline constexpr char sslDialogRejected[] = "REJECTED";

class NetworkAuthentication
{
public:
    enum Status { Asked = 0, Accepted = 2, Cancelled = 4 };
    enum Flag : quint8 {
        Carried = 0x01, // copied with the record, never read here
        Store = 0x02,   // the user asked to keep the password
    };
    using ByteArrays = std::array<QByteArray, 8>;

    NetworkAuthentication() = default;
    NetworkAuthentication(const QUrl &url, int number, const QByteArray &realm,
                          const QString &passwordKey, const ByteArrays &data = {})
        : url(url)
        , number(number)
        , realm(realm)
        , passwordKey(passwordKey)
        , data(data)
    {}

    bool store() const { return flags & Store; }
    void setStore(bool on) { flags = on ? quint8(flags | Store) : quint8(flags & ~Store); }

    // Its user name and password carry the credentials.
    QUrl url;
    int number = 0;
    int status = Asked;
    // Latin-1, shown by the login box; may be empty.
    QByteArray realm;
    // User name followed by passwordHostKey of host and port.
    QString passwordKey;
    qint64 reserved = 0;
    ByteArrays data;
    quint8 flags = 0;
};

Q_DECLARE_METATYPE(NetworkAuthentication *)
