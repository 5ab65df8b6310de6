// A table shown as a picture flow: one slide per row with the image of the
// row's first column, the table's current row in the middle. Keys, the
// wheel and clicks become the table's navigation actions for the runtime;
// the flow moves when the runtime answers with a new current row.
#pragma once

#include "view/widget/abstractitemview.h"
#include "view/widget/pictureflow.h"

#include <QModelIndex>

class WPictureFlow : public PictureFlow, public AbstractTableView
{
    Q_OBJECT

public:
    WPictureFlow(QWidget *parent, TablePrivate *strategy);
    ~WPictureFlow() override;

    // Every slide again from the model, then a jump to the current row.
    void reloadSlides();
    // The strategy's placement on the runtime's current row.
    void placeOn(int row);
    // The image a row's first cell gives its slide.
    QImage rowImage(int row) const;
    // Performs "tabName.name", else "name", for the table's window.
    void sendTableAction(const QString &name);

    bool positioned = false;
    bool jumpOnNextPosition = true;
    int wheelTotal = 0;
    int wheelTimer = 0;

public slots:
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void rowsInserted(const QModelIndex &parent, int start, int end);
    void rowsRemoved(const QModelIndex &, int, int) {}
    void modelReset() {}
    void indexChanged(int index);

protected:
    void timerEvent(QTimerEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void flushWheel();
    // "nextrow" right of the centre slide, "prevrow" left of it, empty on it.
    QString zoneAction(int x) const;
};
