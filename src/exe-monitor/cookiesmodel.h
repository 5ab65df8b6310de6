// The client's cookies as the cookie page of the connection-manager window
// shows them: one row per cookie, eight columns.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QNetworkCookie>

class CookiesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

    const QList<QNetworkCookie> &cookies() const { return m_Cookies; }

public slots:
    void setAllCookies(const QList<QNetworkCookie> &cookieList);
    void removeAllCookies();

private:
    QList<QNetworkCookie> m_Cookies;
};
