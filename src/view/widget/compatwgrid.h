// The character-cell surface of the traditional mode: windows and grids are
// areas of fixed-size cells measured from the fixed-pitch font, and each
// widget is put at the pixel position of its cell.
#pragma once

#include "view/core/shared.h"
#include "view/widget/wbasegrid.h"

#include <QPoint>

class Node;
class StatusLabel;
class QLineEdit;

class CompatWGrid : public WBaseGrid
{
    Q_OBJECT
    Q_PROPERTY(double cellWidth READ cellWidth)
    Q_PROPERTY(double cellHeight READ cellHeight)

public:
    CompatWGrid(QWidget *parent, const QString &name);

    double cellWidth() const { return m_cellWidth; }
    double cellHeight() const { return m_cellHeight; }
    int cellGap() const { return m_cellGap; }
    int lineHeight() const { return m_lineHeight; }
    int border() const { return m_border; }
    void setBorder(int border) { m_border = border ? 1 : 0; }
    // Replaces the measured cell size; the placement follows it.
    void setCellMetrics(double width, double height, int lineHeight);

    // The vertical offset added to every placed widget, the same for every
    // surface of the process.
    static int textOffset();
    static void setTextOffset(int offset);
    // Half the width a line edit's frame takes from its contents.
    static int textMargin(const QLineEdit *edit);
    // Frees the process-wide measuring line edits; done by itself before the
    // application object goes.
    static void releaseMeasuringEdits();

    // The position of a widget in cell (column, row); may resize the widget.
    QPoint placeWidget(QWidget *widget, int column, int row, Node *node);
    // A one-line status label on this surface, hidden until it has text.
    StatusLabel *createStatusLabel(const QString &suffix);
    void placeStatusLabel(StatusLabel *label, int line);

    // Rounds halves away from zero.
    static int nearest(double value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    double m_cellWidth = 0;
    double m_cellHeight = 0;
    int m_cellGap = 2;
    int m_lineHeight = 10;
    int m_border = 0;
};
