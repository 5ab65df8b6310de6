// View class of the "Rectangle" element: a box over a block of grid cells,
// drawn by four side nodes that the enclosing grid places like any child.
#pragma once

#include "view/aui/auirectangle.h"

#include <QPointer>
#include <QWidget>

class NRectangleElem;

class NRectangle : public AuiRectangle
{
public:
    NRectangle(View *view, const NodePointer &parent, int id);

    // Spans of 1 unless sent, then the four sides.
    void setDefaultAttributes() override;
    // The rectangle's own container places each side once.
    void insertChildWidget(const NodePointer &child, int flag = 0) override;

    NRectangleElem *side(int index) const;

private:
    // The tree holds the sides; these only find them.
    QPointer<NRectangleElem> m_sides[4];
};

// One side of a rectangle on its cells, fixed when it is made. Its ids (-1
// to -4) repeat in every rectangle, so it stays out of the View's id table.
class NRectangleElem : public Node
{
    Q_OBJECT

public:
    enum Side { Top = 0, Left = 1, Bottom = 2, Right = 3 };

    NRectangleElem(View *view, NRectangle *rectangle, int id, int side);

    // The cells of a side of a rectangle at (posX, posY) spanning W x H.
    static QRect sideCells(int side, int posX, int posY, int width, int height);
    static QString sideName(int side);

    int side() const { return m_side; }
    NRectangle *rectangle() const;
    double cellWidth() const { return m_cellWidth; }
    int cellHeight() const { return m_cellHeight; }
    // Paints the side's part of the box on its frame.
    void paint(QPainter &painter) const;

    // --- Node ---
    void getAttribute(QString &value, const char *name) const override;
    void storeAttribute(const char *name, const QString &value) override;
    bool isAttributeSet(const char *name) const override;
    const char *const *attributeNames() const override;
    const char *attributeName(int index) const override;
    int attributeCount() const override;
    bool acceptsChild(const char *tag) const override;
    int getPosX() const override { return m_posX; }
    int getPosY() const override { return m_posY; }
    int getGridWidth() const override { return m_width; }
    int getGridHeight() const override { return m_height; }
    int effectiveGridWidth() const override { return m_width; }
    int effectiveGridHeight() const override { return m_height; }
    const QString &getName() const override;
    void createView() override;

private:
    int m_side;
    int m_posX;
    int m_posY;
    int m_width;
    int m_height;
    double m_cellWidth = 0;
    int m_cellHeight = 0;
};

class RectFrame : public QWidget
{
    Q_OBJECT

public:
    RectFrame(NRectangleElem *side, QWidget *parent, const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<NRectangleElem> m_side;
};
