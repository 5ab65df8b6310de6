// Facade of one runtime connection for the view layer: its View, its number
// and its text encoding.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class View;

class AUIConnection : public QObject
{
    Q_OBJECT

public:
    explicit AUIConnection(int connectionNumber = 0, QObject *parent = nullptr);
    ~AUIConnection() override;

    // The application's View, or null while none exists.
    View *view() const { return m_view; }
    void setView(View *view) { m_view = view; }

    // Process-wide number of the connection.
    int connectionNumber() const { return m_connectionNumber; }

    // Name of the encoding the runtime announced ("UTF-8", "ISO-8859-1", ...);
    // UTF-8 until then. An unknown name keeps the current encoding and
    // answers false.
    QByteArray encoding() const { return m_encoding; }
    bool setEncoding(const QByteArray &name);
    QByteArray fromUnicode(const QString &text) const;

    // The application renders inside a host widget of the View.
    bool rendersInHostWidget() const { return m_rendersInHostWidget; }
    void setRendersInHostWidget(bool on) { m_rendersInHostWidget = on; }

private:
    View *m_view = nullptr;
    int m_connectionNumber = 0;
    QByteArray m_encoding = QByteArrayLiteral("UTF-8");
    bool m_rendersInHostWidget = false;
};
