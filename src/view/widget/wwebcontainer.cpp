#include "view/widget/wwebcontainer.h"

#include "common/livepointer.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/fields/fwebcontainer.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/statusbar.h"
#include "view/widget/wwebengineview.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEngineSettings>

namespace {

// Forwarded events come back through the frame's own handlers; these stop
// the loop (process-wide, GUI thread only).
bool forwardingPress = false;
bool forwardingRelease = false;

QString latin1File(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readAll());
}

const QString unloadWarning =
    QStringLiteral("Warning: Unloading main page is disabled in oICAPI web component.");

} // namespace

WWebContainer::WWebContainer(FWebContainer *controller, QWidget *parent, const QString &objectName)
    : QFrame(parent)
    , SizeFixable(this, false)
    , m_controller(controller)
{
    setObjectName(objectName);
    auto *layout = new QVBoxLayout(this);
    const bool script = controller && controller->kind() == FWebContainer::ScriptComponent;
    m_view = new WCommonWebView(this, script, true);
    m_view->setObjectName(objectName + QLatin1String("_View"));
    connect(m_view, &WWebEngineView::javaScriptResult, this, &WWebContainer::on_javaScriptResult);
    QWebEngineSettings *settings = m_view->settings();
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, true);
    settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, true);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    connect(m_view, &WWebEngineView::throwUnloadWarning, this, &WWebContainer::throwUnloadWarning);
    installEventFilter(this);
    layout->addWidget(m_view);
    m_view->page()->setBackgroundColor(Qt::white);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    connect(m_view, &QWebEngineView::loadStarted, this, &WWebContainer::loadStarted);
    connect(m_view, &QWebEngineView::loadFinished, this, &WWebContainer::loadFinished);
    // The engine's own reason for a failed load is what the error page
    // shows.
    connect(m_view->page(), &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo &info) {
                if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus)
                    m_errorText = info.url().toString().toHtmlEscaped() + QLatin1String(": ") +
                                  info.errorString().toHtmlEscaped();
            });
}

WWebContainer::~WWebContainer() = default;

bool WWebContainer::pageReady() const
{
    return m_controller && m_controller->isPageReady();
}

void WWebContainer::loadUrl(const QUrl &url)
{
    if (m_controller)
        m_controller->writeLog(
            100, QStringLiteral("[Internal] Trying to load url %1").arg(url.toString()));
    if (url.isEmpty()) {
        showBlankPage();
    } else {
        m_ownContent = false;
        m_view->load(url);
    }
    m_errorText.clear();
}

int WWebContainer::runJavaScript(const QString &script)
{
    const int id = ++m_callCounter;
    if (pageReady()) {
        if (!script.isEmpty())
            runInView(script, id);
    } else {
        m_pendingScripts.append({script, id});
    }
    return id;
}

void WWebContainer::flushPendingScripts()
{
    const QList<QPair<QString, int>> queued = std::exchange(m_pendingScripts, {});
    for (const auto &[script, id] : queued)
        if (!script.isEmpty())
            runInView(script, id);
}

void WWebContainer::evaluate(const QString &script, std::function<void(const QVariant &)> done)
{
    const LivePointer<WCommonWebView> view(m_view);
    m_view->page()->runJavaScript(script, [view, done](const QVariant &result) {
        if (view.data())
            done(result);
    });
}

void WWebContainer::runInView(const QString &script, int id)
{
    // The page answers what is still running while it is destroyed, inside
    // the view's destructor: only a view that is still one is told.
    const LivePointer<WCommonWebView> view(m_view);
    m_view->page()->runJavaScript(script, [view, id](const QVariant &result) {
        if (WCommonWebView *alive = view.data(); alive && id != -1)
            emit alive->javaScriptResult(result, id);
    });
}

QString WWebContainer::title() const
{
    return m_view->page()->title();
}

QString WWebContainer::qaData() const
{
    if (!m_controller || !m_controller->decoration() ||
        m_controller->decoration()->tag() != aui::tag::WebComponent)
        return QString();
    return m_controller->qaData();
}

void WWebContainer::on_javaScriptResult(const QVariant &result, int callId)
{
    emit javaScriptResult(result, callId);
}

void WWebContainer::throwUnloadWarning()
{
    View *owner = m_controller ? m_controller->view() : nullptr;
    auto *root = owner ? dynamic_cast<NUserInterface *>(owner->userInterfaceNode().get()) : nullptr;
    if (root && !root->flags().removed && !root->flags().beingRemoved) {
        StatusBar *bar = root->statusBar() ? root->statusBar() : owner->statusBar();
        if (bar)
            bar->showErrorMessage(unloadWarning);
    }
    if (m_controller)
        m_controller->writeLog(20, QStringLiteral("[Internal] %1").arg(unloadWarning));
}

void WWebContainer::loadStarted()
{
    setCursor(Qt::BusyCursor);
}

void WWebContainer::loadFinished(bool ok)
{
    unsetCursor();
    if (!m_controller)
        return;
    const QPointer<WWebContainer> guard(this);
    if (ok && m_controller->kind() != FWebContainer::UrlComponent) {
        if (m_ownContent)
            return;
        runInView(latin1File(QStringLiteral(":/qtwebchannel/qwebchannel.js")), -1);
        const QString bridge =
            QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                                .filePath(QStringLiteral("webchannelbridge.js")));
        const QString pageObject =
            QStringLiteral("var oICAPI = { __KELMAR_WC_ID__:'%1', __KELMAR_PORT__:'%2' };\n")
                .arg(m_controller->componentId())
                .arg(m_controller->socketPort());
        runInView(pageObject + latin1File(bridge), -1);
        m_controller->writeLog(100, QStringLiteral("[Internal] * Add port, WebComponent ID, and "
                                                   "load qwebchannel.js and webchannelbridge.js "
                                                   "file content"));
        if (auto *page = qobject_cast<WWebEnginePage *>(m_view->page()))
            page->setNavigationAllowed(false);
        return;
    }
    if (ok) {
        const QString shown = m_view->url().toString();
        if (m_controller->formElement()) {
            if (m_controller->loadedUrl().isEmpty() || m_controller->loadedUrl() != shown) {
                if (m_controller->formElement()->isAttributeSet(aui::attr::dialogType))
                    m_controller->doOnChange();
                if (!guard || !m_controller)
                    return;
                m_controller->setLoadedUrl(QString());
            }
        }
        m_controller->setPageReady(true);
        m_controller->sendPendingToPage();
        flushPendingScripts();
        return;
    }
    if (m_controller->kind() == FWebContainer::ScriptComponent && !m_controller->isPageReady() &&
        !m_errorText.isEmpty())
        QTimer::singleShot(0, this, &WWebContainer::showError);
}

void WWebContainer::on_replyFinished(QNetworkReply *) {}

void WWebContainer::on_linkClicked(const QUrl &) {}

void WWebContainer::on_MessageBoxManager_executed(int, QMessageBox::StandardButton) {}

void WWebContainer::setOwnContent(const QString &html)
{
    m_ownContent = true;
    m_view->setHtml(html, QUrl());
}

void WWebContainer::showBlankPage()
{
    setOwnContent(QStringLiteral("<HTML><BODY></BODY></HTML>"));
}

void WWebContainer::showError()
{
    setOwnContent(
        QStringLiteral("<HTML><BODY><TABLE><TR><TD valign=\"top\"><IMG "
                       "SRC=\"qrc:/MOX/information.svg\" border=0 width=50 height=50/></TD><TD>"
                       "<H2>The webpage cannot be found</H2><HR/>Most likely causes:<ul><li>There "
                       "might be a typing error in the address.</li><li>If you clicked on a link, "
                       "it may be out of date.</li></ul></TD></TR></TABLE>Details:<br/>") +
        m_errorText + QStringLiteral("</BODY></HTML>"));
    m_errorText.clear();
}

QSize WWebContainer::sizeHint() const
{
    if (fixedSize.width() >= 0 && fixedSize.height() >= 0)
        return fixedSize;
    if (!m_controller)
        return QFrame::sizeHint();
    return QSize(m_controller->cachedPixelWidth(), m_controller->cachedPixelHeight());
}

QSize WWebContainer::minimumSizeHint() const
{
    const Decoration *node = m_controller ? m_controller->decoration() : nullptr;
    QString stretch;
    bool autoScale = true;
    if (node) {
        node->getAttribute(stretch, aui::attr::stretch);
        if (node->tag() == aui::tag::Image) {
            QString scale;
            node->getAttribute(scale, aui::attr::autoScale);
            autoScale = scale == QLatin1String("1");
        }
    }
    QSize base(10, 10);
    if (!autoScale) {
        // Kept for the life of the process, as a plain scroll area's hint
        // does not change.
        static const QSize scrollAreaHint = [] {
            QScrollArea area;
            return area.minimumSizeHint();
        }();
        base = scrollAreaHint;
    }
    const QSize hint = sizeHint();
    if (stretch == QLatin1String("x"))
        return QSize(base.width(), hint.height());
    if (stretch == QLatin1String("y"))
        return QSize(hint.width(), base.height());
    if (stretch == aui::val::both)
        return autoScale ? QSize(0, 0) : base;
    return hint;
}

void WWebContainer::forwardMouse(QMouseEvent *event)
{
    const QList<QObject *> children = m_view->children();
    for (QObject *child : children) {
        QMouseEvent copy(event->type(), event->position(), event->scenePosition(),
                         event->globalPosition(), event->button(), event->buttons(),
                         event->modifiers());
        QCoreApplication::sendEvent(child, &copy);
    }
}

void WWebContainer::mousePressEvent(QMouseEvent *event)
{
    if (forwardingPress)
        return;
    forwardingPress = true;
    forwardMouse(event);
    forwardingPress = false;
}

void WWebContainer::mouseReleaseEvent(QMouseEvent *event)
{
    if (forwardingRelease)
        return;
    forwardingRelease = true;
    forwardMouse(event);
    forwardingRelease = false;
}

bool WWebContainer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this) {
        if (event->type() == QEvent::KeyPress) {
            if (m_controller)
                m_controller->handleAcceleratorKey(static_cast<QKeyEvent *>(event));
            return true;
        }
        if (event->type() == QEvent::ChildAdded && m_controller) {
            if (QObject *child = static_cast<QChildEvent *>(event)->child())
                child->installEventFilter(m_controller);
        }
    }
    return QFrame::eventFilter(watched, event);
}

QString escapeJavaScriptString(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('"'))
            out += QLatin1String("\\\"");
        else
            out += c;
    }
    return out;
}
