#include "exe-monitor/cookiesmodel.h"

#include <QCoreApplication>
#include <QDateTime>

namespace {

const char *const headers[] = {QT_TRANSLATE_NOOP("CookiesModel", "Name"),
                               QT_TRANSLATE_NOOP("CookiesModel", "Value"),
                               QT_TRANSLATE_NOOP("CookiesModel", "Domain"),
                               QT_TRANSLATE_NOOP("CookiesModel", "Path"),
                               QT_TRANSLATE_NOOP("CookiesModel", "Expires/Max-Age"),
                               QT_TRANSLATE_NOOP("CookiesModel", "HttpOnly"),
                               QT_TRANSLATE_NOOP("CookiesModel", "Secure"),
                               QT_TRANSLATE_NOOP("CookiesModel", "SameSite")};
constexpr int columns = int(std::size(headers));

QString flag(bool on)
{
    return on ? QString(QChar(0x2713)) : QStringLiteral("-");
}

} // namespace

int CookiesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_Cookies.size());
}

int CookiesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns;
}

QVariant CookiesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_Cookies.size())
        return {};
    if (role == Qt::TextAlignmentRole && index.column() >= 5 && index.column() <= 7)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    const QNetworkCookie &cookie = m_Cookies.at(index.row());
    switch (index.column()) {
    case 0:
        return QString::fromUtf8(cookie.name());
    case 1:
        return QString::fromUtf8(cookie.value());
    case 2:
        return cookie.domain();
    case 3:
        return cookie.path();
    case 4:
        if (cookie.isSessionCookie())
            return QCoreApplication::translate("CookiesModel", "Session");
        return cookie.expirationDate().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
    case 5:
        return flag(cookie.isHttpOnly());
    case 6:
        return flag(cookie.isSecure());
    case 7:
        switch (cookie.sameSitePolicy()) {
        case QNetworkCookie::SameSite::None:
            return QStringLiteral("None");
        case QNetworkCookie::SameSite::Lax:
            return QStringLiteral("Lax");
        case QNetworkCookie::SameSite::Strict:
            return QStringLiteral("Strict");
        default:
            return QStringLiteral("-");
        }
    default:
        return {};
    }
}

QVariant CookiesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columns)
        return {};
    return QCoreApplication::translate("CookiesModel", headers[section]);
}

bool CookiesModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (row < 0 || row > m_Cookies.size() || count < 1)
        return false;
    beginInsertRows(parent, row, row + count - 1);
    for (int i = 0; i < count; ++i)
        m_Cookies.insert(row, QNetworkCookie(QByteArray(), QByteArray()));
    endInsertRows();
    return true;
}

bool CookiesModel::removeRows(int row, int count, const QModelIndex &parent)
{
    const int last = row + count - 1;
    if (row < 0 || row >= m_Cookies.size() || last < row || last >= m_Cookies.size())
        return false;
    beginRemoveRows(parent, row, last);
    m_Cookies.remove(row, count);
    endRemoveRows();
    return true;
}

void CookiesModel::setAllCookies(const QList<QNetworkCookie> &cookieList)
{
    removeAllCookies();
    if (cookieList.isEmpty())
        return;
    beginInsertRows(QModelIndex(), 0, int(cookieList.size()) - 1);
    m_Cookies = cookieList;
    endInsertRows();
}

void CookiesModel::removeAllCookies()
{
    beginResetModel();
    m_Cookies.clear();
    endResetModel();
}
