#include "view/widget/wimagescrollview.h"

#include "common/dialogrunner.h"
#include "common/logmessage.h"
#include "common/pixmaputils.h"
#include "common/timermanager.h"
#include "common/widgetutils.h"
#include "connection/connectionhost.h"
#include "view/actions/actionmanager.h"
#include "view/actions/actionnode.h"
#include "view/aui/auiimage.h"
#include "view/core/auivocabulary.h"
#include "view/core/showscheduler.h"
#include "view/core/view.h"
#include "view/fields/fimage.h"
#include "view/fields/formelement.h"
#include "view/fields/fwidget.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QDrag>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTimerEvent>

#include <utility>

namespace {

WDragImageLabel::DragRunner &dragRunner()
{
    static WDragImageLabel::DragRunner runner;
    return runner;
}

Node *referenceOf(const FWidget *controller)
{
    if (!controller)
        return nullptr;
    if (controller->formElement())
        return controller->formElement();
    return controller->decoration();
}

const AuiImage *imageOf(const FWidget *controller)
{
    return controller ? dynamic_cast<const AuiImage *>(controller->decoration()) : nullptr;
}

Qt::Alignment alignmentOf(const FWidget *controller)
{
    if (const auto *image = qobject_cast<const FImage *>(controller))
        return image->getAlignmentStyle();
    return Qt::AlignLeft | Qt::AlignTop;
}

void applyFrameOf(const FWidget *controller, QObject *widget)
{
    if (Decoration *decoration = controller ? controller->decoration() : nullptr)
        decoration->applyFrameStyle(widget, nullptr);
}

int frameWidthOf(const QWidget *widget)
{
    const auto *frame = qobject_cast<const QFrame *>(widget);
    return frame ? frame->frameWidth() : 0;
}

QSize atLeastZero(const QSize &size)
{
    return size.expandedTo(QSize(0, 0));
}

} // namespace

// --- SVG widget and its frame ---

WSvgWidget::WSvgWidget(QWidget *parent)
    : QSvgWidget(parent)
{}

WSvgWidget::~WSvgWidget() = default;

QSize WSvgWidget::sizeHint() const
{
    if (hint.width() >= 0 && hint.height() >= 0)
        return hint;
    return QSvgWidget::sizeHint();
}

WSvgWidgetContainer::WSvgWidgetContainer(QWidget *parent)
    : QFrame(parent)
    , m_svgWidget(new WSvgWidget(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_svgWidget);
}

WSvgWidgetContainer::~WSvgWidgetContainer() = default;

QSize WSvgWidgetContainer::sizeHint() const
{
    return m_svgWidget->sizeHint();
}

// --- the label ---

WDragImageLabel::WDragImageLabel(QWidget *parent, FWidget *controller)
    : QLabel(parent)
    , m_controller(controller)
{}

WDragImageLabel::~WDragImageLabel() = default;

void WDragImageLabel::setDragRunner(DragRunner runner)
{
    dragRunner() = std::move(runner);
}

void WDragImageLabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && !pixmap().isNull())
        m_pressPosition = event->position().toPoint();
}

void WDragImageLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    m_pressPosition = QPoint(0, 0);
}

void WDragImageLabel::mouseMoveEvent(QMouseEvent *event)
{
    const QPixmap shown = pixmap();
    if (!(event->buttons() & Qt::LeftButton) || shown.isNull() || !m_controller ||
        (event->position().toPoint() - m_pressPosition).manhattanLength() <
            QApplication::startDragDistance()) {
        QLabel::mouseMoveEvent(event);
        return;
    }
    auto *data = new QMimeData;
    data->setData(QStringLiteral("FileGroupDescriptor"), QByteArrayLiteral("pnr.vcf"));
    // The descriptor alone gives a drop target on this desktop nothing: the
    // picture itself travels too.
    data->setImageData(shown.toImage());
    const QPointer<WDragImageLabel> self(this);
    View *view = m_controller->view();
    Node *node = referenceOf(m_controller);
    if (view && node && view->actionManager()) {
        const ActionNodePointer action =
            view->actionManager()->findAction(QStringLiteral("drag"), node->window());
        if (action)
            action->perform();
    }
    if (!self) {
        delete data;
        return;
    }
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    if (const WDragImageLabel::DragRunner &runner = dragRunner()) {
        runner(drag);
        delete drag;
    } else {
        drag->exec(Qt::MoveAction);
    }
}

// --- the view ---

WImageScrollView::WImageScrollView(QWidget *parent, const QString &name, FWidget *controller)
    : QScrollArea(parent)
    , SizeFixable(this, true)
    , m_controller(controller)
{
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
    const QColor window = palette().color(QPalette::Active, QPalette::Window);
    ::setBackgroundColor(this, window);
    ::setBackgroundColor(viewport(), window);
    viewport()->setObjectName(name + QLatin1String("_Viewport"));
    viewport()->setAccessibleName(accessibleName());
    viewport()->setAccessibleDescription(accessibleDescription());
    logWidget(viewport(), __LINE__);
    setFrameShape(QFrame::Box);
    applyFrameOf(m_controller, this);
    setupLabel();
    for (QScrollBar *bar : findChildren<QScrollBar *>()) {
        const QObject *holder = bar->parent();
        const bool horizontal =
            holder && holder->objectName().contains(QLatin1String("hcontainer"));
        bar->setObjectName(name +
                           (horizontal ? QLatin1String("_HScroll") : QLatin1String("_VScroll")));
    }
}

WImageScrollView::~WImageScrollView()
{
    // The save timer dies with the object; the registry forgets a receiver
    // that is destroyed.
    stopMovie();
    delete m_glyphRenderer;
}

void WImageScrollView::logWidget(const QWidget *widget, int line) const
{
    QString text = QStringLiteral(" wimagescrollview.cpp:%1 - %2")
                       .arg(QString::number(line), widget->objectName());
    if (!widget->accessibleName().isEmpty())
        text += QStringLiteral(" - accessibleName: '%1'").arg(widget->accessibleName());
    if (!widget->accessibleDescription().isEmpty())
        text +=
            QStringLiteral(" - accessibleDescription: '%1'").arg(widget->accessibleDescription());
    if (ConnectionHost *host = ConnectionHost::instance())
        host->writeLog(
            LogMessage(LogMessage::Accessibility, LogMessage::Lowest, QStringLiteral("-1"), text));
}

void WImageScrollView::stopMovie()
{
    m_movie.stop();
    m_movie.setDevice(nullptr);
    m_buffer.close();
}

QWidget *WImageScrollView::newContainer()
{
    auto *container = new QWidget(viewport());
    container->setObjectName(objectName() + QLatin1String("_Container"));
    container->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *grid = new QGridLayout(container);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    return container;
}

void WImageScrollView::setupLabel()
{
    stopMovie();
    m_svgMode = false;
    m_glyphMode = false;
    m_svgContainer = nullptr;
    QWidget *container = newContainer();
    auto *label = new WDragImageLabel(viewport(), m_controller);
    label->setObjectName(objectName() + QLatin1String("_Label"));
    label->setAccessibleName(accessibleName());
    label->setAccessibleDescription(accessibleDescription());
    logWidget(label, __LINE__);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const Qt::Alignment alignment = alignmentOf(m_controller);
    label->setAlignment(alignment);
    static_cast<QGridLayout *>(container->layout())->addWidget(label, 0, 0, alignment);
    m_label = label;
    m_container = container;
    // The previous content goes with it.
    setWidget(container);
}

void WImageScrollView::setupSvgWidget()
{
    stopMovie();
    m_svgMode = true;
    QWidget *container = newContainer();
    auto *frame = new WSvgWidgetContainer(viewport());
    frame->setObjectName(objectName() + QLatin1String("_SVGWidget"));
    frame->setAccessibleName(accessibleName());
    frame->setAccessibleDescription(accessibleDescription());
    logWidget(frame, __LINE__);
    frame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    applyFrameOf(m_controller, frame);
    const Qt::Alignment alignment = alignmentOf(m_controller);
    static_cast<QGridLayout *>(container->layout())->addWidget(frame, 0, 0, alignment);
    m_svgContainer = frame;
    m_label = nullptr;
    m_container = container;
    setWidget(container);
}

void WImageScrollView::setPixmap(const QPixmap &pixmap)
{
    setupLabel();
    m_pixmap = pixmap;
    m_label->setPixmap(pixmap);
    if (pixmap.isNull()) {
        m_label->setFrameShape(QFrame::NoFrame);
        setFrameShape(QFrame::Box);
        applyFrameOf(m_controller, this);
    } else {
        setFrameShape(QFrame::NoFrame);
        m_label->setFrameShape(QFrame::Box);
        applyFrameOf(m_controller, m_label);
    }
    applySizePolicy(pixmap.size(), m_container);
    updateScaledContent();
}

void WImageScrollView::playMovie(const QByteArray &data)
{
    setupLabel();
    m_buffer.setData(data);
    m_buffer.open(QIODevice::ReadOnly);
    m_movie.setDevice(&m_buffer);
    m_movie.start();
    m_label->setMovie(&m_movie);
}

void WImageScrollView::setGlyphRenderer(QSvgRenderer *renderer)
{
    if (renderer == m_glyphRenderer)
        return;
    delete m_glyphRenderer;
    m_glyphRenderer = renderer;
}

bool WImageScrollView::autoScale() const
{
    const AuiImage *image = imageOf(m_controller);
    return image && image->getAutoScale();
}

QString WImageScrollView::sizePolicyName() const
{
    const Decoration *decoration = m_controller ? m_controller->decoration() : nullptr;
    return decoration ? decoration->getSizePolicy() : QString();
}

QString WImageScrollView::stretchName() const
{
    const AuiImage *image = imageOf(m_controller);
    return image ? image->getStretch() : QString();
}

bool WImageScrollView::inItemView() const
{
    const FormElement *element = m_controller ? m_controller->formElement() : nullptr;
    return element && element->isArrayCell();
}

int WImageScrollView::frameAllowance() const
{
    if (frameWidth() > 0)
        return 2 * frameWidth();
    if (m_label)
        return 2 * m_label->frameWidth();
    if (m_svgContainer)
        return 2 * m_svgContainer->frameWidth();
    return 0;
}

void WImageScrollView::updateAncestorGeometry()
{
    for (QWidget *w = this; w; w = w->parentWidget())
        w->updateGeometry();
}

void WImageScrollView::applySizePolicy(const QSize &imageSize, QWidget *widget)
{
    const int b = frameAllowance();
    const int w = imageSize.width();
    const int h = imageSize.height();
    const QString policy = sizePolicyName();
    if (autoScale() || m_glyphMode) {
        updateScaledContent();
    } else {
        if (!inItemView()) {
            if (policy == aui::val::dynamic && stretchName() == aui::val::none) {
                fixedSize = frameWidth() == 0 ? QSize(w + b, h + b) : QSize(w - b, h - b);
                fixedSize = atLeastZero(fixedSize);
                updateGeometry();
            }
        }
        if (widget) {
            QWidget *content = m_label ? static_cast<QWidget *>(m_label) : m_svgContainer;
            const bool framed = frameWidthOf(content) > 0;
            widget->resize(atLeastZero(framed ? QSize(w + b, h + b) : QSize(w - b, h - b)));
            widget->updateGeometry();
        }
        updateAncestorGeometry();
    }
    const bool fixed = fixedSize.width() >= 0 && fixedSize.height() >= 0;
    if (!inItemView() && !m_shown && !fixed && policy == aui::val::initial) {
        fixedSize = QSize(w + b, h + b);
        updateAncestorGeometry();
    }
}

void WImageScrollView::updateScaledContent()
{
    if (!m_container)
        return;
    const bool scaling = autoScale() || m_glyphMode;
    QWidget *content = m_label ? static_cast<QWidget *>(m_label) : m_svgContainer;
    const int c = 2 * frameWidthOf(content);
    const QSize viewSize = size();
    WSvgWidget *svg = m_svgContainer ? m_svgContainer->svgWidget() : nullptr;
    if (!scaling) {
        if (m_svgMode) {
            const QSize drawing = svg ? svg->renderer()->defaultSize() : QSize();
            m_container->resize(viewSize.expandedTo(drawing));
        } else {
            const QSize picture =
                m_movie.isValid() ? m_movie.currentPixmap().size() : m_pixmap.size();
            QSize s = viewSize.expandedTo(picture);
            if (frameWidthOf(content) == 0)
                s = atLeastZero(s - QSize(2 * frameWidth(), 2 * frameWidth()));
            m_container->resize(s);
        }
        m_container->updateGeometry();
        return;
    }
    if (m_svgMode) {
        const QSize drawing = svg ? svg->renderer()->defaultSize() : QSize();
        const int dw = drawing.width();
        const int dh = drawing.height();
        // A drawing without an extent is left as it is.
        if (svg && dw > 0 && dh > 0) {
            const int vw = viewSize.width();
            const int vh = viewSize.height();
            const int x = dw * (vh - c) / dh;
            const int a = vw - c;
            svg->hint = atLeastZero(a < x ? QSize(a, dh * a / dw) : QSize(x, vh - c));
            svg->updateGeometry();
        }
        m_container->resize(viewSize);
        return;
    }
    if (m_movie.isValid()) {
        m_movie.setScaledSize(atLeastZero(viewSize - QSize(c, c)));
        m_container->resize(viewSize);
        return;
    }
    if (m_pixmap.isNull() && !m_glyphMode) {
        if (m_label)
            m_label->setPixmap(QPixmap());
        m_container->resize(0, 0);
        return;
    }
    const QSize target = atLeastZero(viewSize - QSize(c, c));
    if (m_label) {
        if (m_glyphMode) {
            m_label->setPixmap(m_glyphRenderer ? svgToPixmap(m_glyphRenderer, target.width(),
                                                             target.height(), false, true)
                                               : QPixmap());
        } else if (target.isEmpty()) {
            m_label->setPixmap(QPixmap());
        } else {
            m_label->setPixmap(m_pixmap.scaled(target * m_pixmap.devicePixelRatio(),
                                               Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
    }
    m_container->resize(viewSize);
}

QString WImageScrollView::paletteForegroundColor() const
{
    return palette().color(foregroundRole()).name();
}

QString WImageScrollView::paletteBackgroundColor() const
{
    return palette().color(backgroundRole()).name();
}

bool WImageScrollView::hasImage() const
{
    if (m_svgMode)
        return m_svgContainer && m_svgContainer->svgWidget()->renderer()->isValid();
    return !m_pixmap.isNull() || m_movie.isValid();
}

QSize WImageScrollView::sizeHint() const
{
    if (fixedSize.width() >= 0 && fixedSize.height() >= 0)
        return fixedSize;
    if (!m_controller)
        return QScrollArea::sizeHint();
    return QSize(m_controller->cachedPixelWidth(), m_controller->cachedPixelHeight());
}

QSize WImageScrollView::minimumSizeHint() const
{
    const QSize hint = sizeHint();
    if (!m_shown)
        return hint;
    const QSize base = autoScale() ? QSize(0, 0) : QScrollArea::minimumSizeHint();
    const QString stretch = stretchName();
    if (stretch == aui::val::x)
        return QSize(base.width(), hint.height());
    if (stretch == aui::val::y)
        return QSize(hint.width(), base.height());
    if (stretch == aui::val::both)
        return base;
    return hint;
}

void WImageScrollView::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    m_shown = true;
    if (inItemView())
        return;
    updateGeometry();
    const bool fixed = fixedSize.width() >= 0 && fixedSize.height() >= 0;
    const bool image = m_label
                           ? !m_pixmap.isNull()
                           : m_svgContainer && m_svgContainer->svgWidget()->renderer()->isValid();
    View *view = m_controller ? m_controller->view() : nullptr;
    if (!fixed && image && sizePolicyName() == aui::val::initial && view && view->showScheduler())
        view->showScheduler()->addSizeFixable(this);
}

void WImageScrollView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    updateScaledContent();
}

void WImageScrollView::contextMenuEvent(QContextMenuEvent *event)
{
    // Control with the right button belongs to the debug views.
    if (event->modifiers() & Qt::ControlModifier)
        return;
    const QPointer<View> view(m_controller ? m_controller->view() : nullptr);
    if (!view)
        return;
    QMenu *menu = view->createDefaultContextMenu(nullptr, this);
    if (m_label && !m_label->pixmap().isNull()) {
        if (!menu->isEmpty())
            menu->addSeparator();
        menu->addAction(tr("Copy to Clipboard"), this, &WImageScrollView::copyToClipboard);
        menu->addAction(tr("Save As..."), this, &WImageScrollView::saveAs);
    }
    if (m_controller->doContextMenuInTable(event, menu))
        return;
    const QPointer<QMenu> guard(menu);
    if (!view || view->isEnded() || view->isClosed() || !view->userInterfaceNode()) {
        if (ConnectionHost *host = ConnectionHost::instance())
            host->traceId(QStringLiteral("execPopupMenuS: view deleted or ended"),
                          "contextMenuEvent", __FILE__, __LINE__, -2);
    } else {
        view->execPopupMenu(menu, event->globalPos());
    }
    delete guard.data();
}

void WImageScrollView::saveAs()
{
    TimerManager *timers =
        m_controller && m_controller->view() ? m_controller->view()->timerManager() : nullptr;
    if (m_saveTimerId) {
        if (timers)
            TimerManager::stopTimer(timers, m_saveTimerId);
        else
            killTimer(std::exchange(m_saveTimerId, 0));
    }
    // The dialog opens outside the menu's own event handling.
    m_saveTimerId =
        timers ? TimerManager::startTimer(timers, this, 0, __FILE__, __LINE__) : startTimer(0);
}

void WImageScrollView::timerEvent(QTimerEvent *event)
{
    if (m_saveTimerId == 0 || event->timerId() != m_saveTimerId) {
        QScrollArea::timerEvent(event);
        return;
    }
    TimerManager *timers =
        m_controller && m_controller->view() ? m_controller->view()->timerManager() : nullptr;
    if (timers) {
        TimerManager::stopTimer(timers, m_saveTimerId);
    } else {
        killTimer(m_saveTimerId);
        m_saveTimerId = 0;
    }
    saveNow();
}

void WImageScrollView::saveNow()
{
    DialogRunner::FileRequest request;
    request.kind = DialogRunner::FileKind::SaveFile;
    request.parent = this;
    request.title = tr("Save picture as...");
    request.filter = tr("Images (*.png *.xpm *.jpeg)");
    const QPointer<WImageScrollView> self(this);
    const QStringList files = DialogRunner::runFileDialog(request);
    if (!self || files.isEmpty() || files.first().isEmpty() || !m_label)
        return;
    const QString file = files.first();
    const QPixmap shown = m_label->pixmap();
    if (shown.isNull())
        return;
    QImageWriter writer(file);
    if (writer.write(shown.toImage()))
        return;
    const QString reason = writer.errorString();
    if (ConnectionHost *host = ConnectionHost::instance()) {
        host->writeLog(LogMessage(LogMessage::Error, LogMessage::High, QStringLiteral("-1"),
                                  QStringLiteral("Saving the picture to %1 failed: %2")
                                      .arg(QDir::toNativeSeparators(file), reason)));
        host->queueMessageBox(tr("Save picture as..."),
                              tr("The picture could not be saved as %1:\n%2")
                                  .arg(QDir::toNativeSeparators(file), reason),
                              this, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok,
                              nullptr);
    }
}

void WImageScrollView::copyToClipboard()
{
    if (!m_label)
        return;
    const QPixmap shown = m_label->pixmap();
    if (!shown.isNull())
        QGuiApplication::clipboard()->setPixmap(shown);
}
