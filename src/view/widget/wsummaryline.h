// The summary line of a table: one line floating over the viewport under
// the last shown row (or at its bottom) with each column's aggregate value
// and the labels, painted through the view's own cell delegate.
#pragma once

#include <QColor>
#include <QWidget>

class AbstractItemView;
class QAbstractScrollArea;

class WSummaryLine : public QWidget
{
    Q_OBJECT

public:
    WSummaryLine(QAbstractScrollArea *view, AbstractItemView *mixIn);
    ~WSummaryLine() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

    AbstractItemView *view = nullptr;
    int lineHeight = 0;
    QColor backgroundColor;
    QColor textColor;

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};
