// The horizontal header of the item-view tables: a user resize goes into
// the column node, section drags follow the columns' "unmovable" rules and
// reach the table node, and a corner button fills the row right of the last
// section.
#pragma once

#include "view/core/node.h"

#include <QAbstractButton>
#include <QHeaderView>

// Painted like a header section; covers the header right of the sections.
class FakeCornerButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit FakeCornerButton(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

class WHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    WHeaderView(QWidget *parent, const NodePointer &table, const NodePointer &second,
                WHeaderView *sizeHintHeader);
    ~WHeaderView() override;

    QSize sizeHint() const override;

    virtual int length() const { return QHeaderView::length(); }
    virtual int sectionSize(int logical) const { return QHeaderView::sectionSize(logical); }
    virtual int sectionPosition(int logical) const { return QHeaderView::sectionPosition(logical); }
    virtual int visualIndex(int logical) const { return QHeaderView::visualIndex(logical); }
    virtual int count() const { return QHeaderView::count(); }
    virtual int hiddenSectionCount() const { return QHeaderView::hiddenSectionCount(); }
    virtual void resizeSection(int logical, int size) { QHeaderView::resizeSection(logical, size); }
    virtual void moveSection(int from, int to) { QHeaderView::moveSection(from, to); }
    virtual void swapSectionsSilently(int first, int second);
    virtual void setColors(const QColor &foreground, const QColor &background);
    virtual ResizeMode sectionResizeMode(int logical) const
    {
        return QHeaderView::sectionResizeMode(logical);
    }
    virtual void setSectionResizeMode(ResizeMode mode) { QHeaderView::setSectionResizeMode(mode); }
    virtual void setSectionResizeMode(int logical, ResizeMode mode)
    {
        QHeaderView::setSectionResizeMode(logical, mode);
    }
    virtual void setSortIndicator(int logical, Qt::SortOrder order)
    {
        QHeaderView::setSortIndicator(logical, order);
    }
    virtual void setStretchLastSection(bool stretch);
    virtual int sortIndicatorSection() const { return QHeaderView::sortIndicatorSection(); }
    virtual void setSortIndicatorShown(bool shown) { QHeaderView::setSortIndicatorShown(shown); }
    virtual void applyResizeFillsEmptySpace();

    FakeCornerButton *cornerButton() const { return m_cornerButton; }
    // Set by a frozen header while it rebuilds its parts.
    bool resizeFillSuppressed = false;

public slots:
    void on_HorizontalHeaderSectionResized(int section, int oldSize, int newSize);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    WHeaderView *m_sizeHintHeader = nullptr;
    NodePointer m_table;
    NodePointer m_second;
    NodePointer m_pressedColumn;
    bool m_pressedMovable = false;
    FakeCornerButton *m_cornerButton = nullptr;
};
