/*
 * Builds the texts by which the client names itself and its system, and identifiers tied to the
 * running front end. derivedUuid hashes a text together with the front-end identifier, which comes
 * from the installed source or else from the fallback UUID. The same text therefore gives the same
 * result only while that identifier stays the same.
 */
#include "common/clientidentity.h"

#include "common/datafolders.h"

#include <QCryptographicHash>
#include <QOperatingSystemVersion>
#include <QSysInfo>
#include <QUuid>
#include <QVersionNumber>

namespace {

std::function<QString()> &frontEndIdSource()
{
    static std::function<QString()> source;
    return source;
}

QString ownFrontEndId()
{
    static const QString id = QUuid::createUuid().toString(QUuid::WithBraces);
    return id;
}

} // namespace

void setFrontEndIdSource(std::function<QString()> source)
{
    frontEndIdSource() = std::move(source);
}

QString frontEndIdForIdentity()
{
    const auto &source = frontEndIdSource();
    // The source is asked on every call and its answer is not kept; installing an empty function
    // brings the fallback back.
    return source ? source() : ownFrontEndId();
}

QString derivedUuid(const QString &text)
{
    // Both arguments go in at once, so a "%2" inside text is not taken for a placeholder.
    const QString seed = QStringLiteral("{%1}-%2").arg(text, frontEndIdForIdentity());
    const QByteArray d = QCryptographicHash::hash(seed.toLatin1(), QCryptographicHash::Md5);
    const QByteArray hex = d.toHex();
    // Dashes after bytes 4, 6, 8 and 10; no version or variant bits.
    return QString::fromLatin1(hex.mid(0, 8) + '-' + hex.mid(8, 4) + '-' + hex.mid(12, 4) + '-' +
                               hex.mid(16, 4) + '-' + hex.mid(20, 12));
}

QString productName()
{
    return DataNames::productName;
}

QString versionString()
{
    return QStringLiteral("%1-%2").arg(DataNames::version, DataNames::buildNumber);
}

QString gitVersionString()
{
    return versionString() + QStringLiteral("-0-g28c39cadb");
}

QString compilerTarget()
{
    QString target = DataNames::compilerTarget;
    while (target.startsWith(QLatin1Char('_')))
        target.remove(0, 1);
    return target;
}

QString osVersionString()
{
    const QOperatingSystemVersion os = QOperatingSystemVersion::current();
    QString name = os.name();
    QVersionNumber number(qMax(0, os.majorVersion()), qMax(0, os.minorVersion()),
                          qMax(0, os.microVersion()));
    if (os.type() == QOperatingSystemVersion::Unknown) {
        // Linux has no entry of its own: use the distribution's name and version.
        name = QSysInfo::productType();
        // "22.04" is read as the numbers 22 and 4 and printed as 22.4.0; a text without a leading
        // number ends as 0.0.0.
        number = QVersionNumber::fromString(QSysInfo::productVersion());
    }
    return QStringLiteral("%1 %2.%3.%4")
        .arg(name)
        .arg(number.majorVersion() < 0 ? 0 : number.majorVersion())
        .arg(number.minorVersion() < 0 ? 0 : number.minorVersion())
        .arg(number.microVersion() < 0 ? 0 : number.microVersion());
}
