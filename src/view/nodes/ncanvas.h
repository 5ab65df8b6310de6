// View class of the "Canvas" element: a graphics scene of 1001 x 1001 units
// shown stretched in a graphics view that sits in the form's grid; every
// shape child puts its item into the scene.
#pragma once

#include "view/aui/auicanvas.h"
#include "view/widget/wcanvasview.h"

#include <QPointer>

class NCanvas : public AuiCanvas
{
public:
    NCanvas(View *view, const NodePointer &parent, int id);
    ~NCanvas() override;

    WGraphicsScene *scene() const { return m_scene.data(); }
    bool hasGradientBackground() const { return m_gradientBackground; }
    // The first view of the scene, or null.
    QGraphicsView *firstView() const;
    // The drawing as 4GL source that builds it again.
    QString exportAsSource() const;

    // --- Node ---
    void removing() override;
    // Puts a shape child's item into the scene.
    void insertChildWidget(const NodePointer &child, int flag = 0) override;
    void createView() override;
    void applyColors(const QColor &foreground, const QColor &background) override;
    void applyGradient(const QGradient &gradient) override;

private:
    QPointer<WGraphicsScene> m_scene;
    bool m_gradientBackground = false;
};
