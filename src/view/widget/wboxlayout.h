// The layout of a box container: a box layout that places each item at its
// logical position (its place among the box's children) whatever order the
// children are shown in, with a marker display for debugging.
#pragma once

#include <QBoxLayout>
#include <QList>
#include <QPointer>

class QFrame;

class WBoxLayout : public QBoxLayout
{
    Q_OBJECT
    Q_PROPERTY(int numItems READ getNumItems)
    Q_PROPERTY(QString stretchWidgets READ getStretchWidgets)

public:
    WBoxLayout(QWidget *parent, Direction direction, int spacing, const QString &name);
    ~WBoxLayout() override;

    // The layout index at which an item of logical position lands.
    int indexForPosition(int position) const;
    void insertItem(int position, QLayoutItem *item);
    void insertWidget(int position, QWidget *widget, int stretch = 0,
                      Qt::Alignment alignment = Qt::Alignment());
    // At a layout index its owner worked out, whatever position came before.
    void insertItemAt(int index, QLayoutItem *item);
    void insertWidgetAt(int index, QWidget *widget);
    // Appends without a logical position.
    void addItem(QLayoutItem *item) override;
    void add(QWidget *widget);
    virtual void removeWidget(QWidget *widget);
    void removeAndDeleteItem(QLayoutItem *item);

    const QList<int> &positions() const { return m_positions; }
    int getNumItems() const { return count(); }
    // "(class name)=stretch " per widget, "spacer " per spacer, in order.
    QString getStretchWidgets() const;

    void doDebugOn();
    void doDebugOff();
    void toggleZ();
    bool getDebug() const { return m_debug; }

private:
    void dropPositionAt(int index);

    bool m_debug = false;
    bool m_front = false;
    QList<QPointer<QFrame>> m_markers;
    QList<int> m_positions;
};
