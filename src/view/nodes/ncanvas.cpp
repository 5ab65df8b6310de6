/*
 * Shows a canvas node as a graphics view with a scene of its own, and can write its items out as
 * source text. createView builds the view and then the scene; child items join the scene through
 * insertChildWidget and leave with it in removing. The background is a brush on the scene, which
 * both the colour and the gradient methods set, so the later call wins. Since the scene may be
 * absent, before creation or after removal, the methods that use it later test it first.
 */
#include "view/nodes/ncanvas.h"

#include "common/widgetutils.h"
#include "view/core/accessibilitylog.h"
#include "view/nodes/canvasitem.h"
#include "view/widget/wcanvasview.h"

#include <QApplication>
#include <QGradient>
#include <QGraphicsItem>

NCanvas::NCanvas(View *view, const NodePointer &parent, int id)
    : AuiCanvas(view, parent, id)
{}

NCanvas::~NCanvas() = default;

QGraphicsView *NCanvas::firstView() const
{
    if (!m_scene)
        return nullptr;
    // Null stands both for a missing scene and for a scene that no view shows.
    const QList<QGraphicsView *> views = m_scene->views();
    return views.isEmpty() ? nullptr : views.first();
}

QString NCanvas::exportAsSource() const
{
    const QString quote = QStringLiteral("\"");
    // The header is written even for an empty canvas, so the exported text always declares w, c
    // and s and looks up the canvas before any item uses them.
    QString text = QStringLiteral("DEFINE w ui.Window\n"
                                  "DEFINE c, s om.DomNode\n"
                                  "LET w = ui.Window.getCurrent()\n");
    // The name ends up between quotes in the generated source, which is why it passes through
    // escapedLiteral first.
    text += QLatin1String("LET c = w.findNode(") + quote + QLatin1String("Canvas") + quote +
            QLatin1String(",") + quote + CanvasItem::escapedLiteral(getName()) + quote +
            QLatin1String(")\n");
    for (const NodePointer &child : childNodes()) {
        // Children that are not canvas items are left out of the export.
        if (const auto *item = dynamic_cast<const CanvasItem *>(child.get()))
            text += item->exportSource();
    }
    return text;
}

void NCanvas::removing()
{
    // The items still in the scene go with it.
    delete m_scene.data();
    AuiCanvas::removing();
}

void NCanvas::insertChildWidget(const NodePointer &child, int)
{
    // An item already in this scene is skipped. addItem takes an item out of any other scene and
    // makes this scene its owner.
    auto *item = dynamic_cast<CanvasItem *>(child.get());
    if (item && item->item() && m_scene && item->item()->scene() != m_scene)
        m_scene->addItem(item->item());
}

void NCanvas::createView()
{
    const NodePointer &parent = parentNode();
    QWidget *parentWidget = parent ? parent->widget() : nullptr;
    // The view starts without a scene because the scene's constructor needs the view. setScene
    // follows at the end, when the scene has its size and background.
    auto *canvasView = new WCanvasView(nullptr, parentWidget, view(), NodePointer(this));
    const QString name = qaObjectName();
    canvasView->setObjectName(name);
    canvasView->setFocusPolicy(Qt::NoFocus);
    canvasView->viewport()->setFocusPolicy(Qt::NoFocus);
    canvasView->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    canvasView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    canvasView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view filters its own events and also those of its viewport, which is the widget that
    // receives the mouse input.
    canvasView->installEventFilter(canvasView);
    canvasView->viewport()->installEventFilter(canvasView);
    setWidget(canvasView);

    auto *scene = new WGraphicsScene(canvasView, view());
    scene->setSceneRect(0, 0, WCanvasView::SceneSide, WCanvasView::SceneSide);
    // Without a parent widget the application's palette supplies the window colour.
    const QPalette palette = parentWidget ? parentWidget->palette() : QApplication::palette();
    scene->setBackgroundBrush(palette.color(QPalette::Window));
    m_scene = scene;

    const QString comment = isSetComment() ? getComment() : QString();
    const QString text = isSetText() ? getText() : QString();
    // The name falls back from text to comment to a single space. With no text and the comment
    // "Chart" both values are "Chart"; with neither, both are one space.
    const QString description = comment.isEmpty() ? QStringLiteral(" ") : comment;
    const QString accessible = text.isEmpty() ? description : text;
    canvasView->setAccessibleName(accessible);
    canvasView->setAccessibleDescription(description);
    writeAccessibilityRecord(canvasView, accessible, description, __FILE__, __LINE__);

    canvasView->setObjectName(name);
    canvasView->setScene(scene);
}

void NCanvas::applyColors(const QColor &, const QColor &background)
{
    auto *canvasView = qobject_cast<QGraphicsView *>(widget());
    if (!canvasView)
        return;
    // The viewport goes back to the application's palette, which undoes a colour set by the other
    // branch, and the scene's brush paints the background.
    if (background.isValid()) {
        canvasView->viewport()->setPalette(QApplication::palette());
        if (m_scene)
            m_scene->setBackgroundBrush(background);
    } else {
        setBackgroundColor(canvasView->viewport(),
                           canvasView->window()->palette().color(QPalette::Window));
    }
}

void NCanvas::applyGradient(const QGradient &gradient)
{
    m_gradientBackground = true;
    // Before the view exists only the flag above is set, and the gradient itself is not kept.
    if (auto *canvasView = qobject_cast<QGraphicsView *>(widget()))
        canvasView->viewport()->setPalette(QApplication::palette());
    if (m_scene)
        m_scene->setBackgroundBrush(QBrush(gradient));
}
