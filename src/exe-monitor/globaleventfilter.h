// The input event logger: with MOX_EVENTDEBUG naming texts, every event of
// the GUI thread whose description holds one of them becomes a trace line.
// It never consumes or changes an event.
#pragma once

#include <QObject>
#include <QStringList>

class QEvent;

class GlobalEventFilter : public QObject
{
    Q_OBJECT

public:
    GlobalEventFilter(const QStringList &selection, QObject *parent);

    // Reads MOX_EVENTDEBUG once; installs a filter on the application when
    // it selects anything. Returns the filter, or null.
    static GlobalEventFilter *installFromEnvironment();
    // The entries of a MOX_EVENTDEBUG value: split at "," without empties.
    static QStringList selectionOf(const QString &value);

    // The event's type name and details, empty for a type without a name.
    static QString describeEvent(const QEvent *event);
    // The watched object as a trace line names it.
    static QString displayName(const QObject *object);
    // The line for the event on the object, or null when it is not traced.
    QString lineFor(const QObject *watched, const QEvent *event) const;

    const QStringList &selection() const { return m_selection; }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStringList m_selection;
};
