#include "view/compat/nwindowprivatecompat.h"

#include "common/widgetutils.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"
#include "view/nodes/statusbar.h"
#include "view/styles/colornames.h"
#include "view/styles/styleregistry.h"
#include "view/widget/compatwgrid.h"

#include <QApplication>
#include <QSizePolicy>

#include <algorithm>
#include <cmath>

namespace {

NUserInterface *userInterfaceOf(const View *view)
{
    return view ? dynamic_cast<NUserInterface *>(view->userInterfaceNode().get()) : nullptr;
}

constexpr int styledPlainFrame = QFrame::StyledPanel | QFrame::Plain;

} // namespace

NWindowPrivateCompat::NWindowPrivateCompat(NWindow *window)
    : NWindowPrivate(window)
{}

// --- the cell arithmetic ---

int NWindowPrivateCompat::cells(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok)
        return 0;
    return int(std::clamp<qlonglong>(value, -MaxCells, MaxCells));
}

int NWindowPrivateCompat::cells(int value)
{
    return std::clamp(value, -MaxCells, MaxCells);
}

QPoint NWindowPrivateCompat::windowPosition(int posX, int posY, int border, double cellWidth,
                                            double cellHeight)
{
    int y = int(posY * cellHeight);
    const int x = CompatWGrid::nearest((posX - border) * cellWidth);
    if (border)
        y = int(y - 0.5 * cellHeight);
    return QPoint(x, y);
}

QSize NWindowPrivateCompat::windowMinimumSize(int width, int height, int border, double cellWidth,
                                              double cellHeight)
{
    return QSize(CompatWGrid::nearest((width + 2 * border) * cellWidth),
                 int(cellHeight) * (height + border));
}

int NWindowPrivateCompat::messageLineFor(int messageLine, int height)
{
    return messageLine < 0 ? messageLine + height : messageLine;
}

int NWindowPrivateCompat::errorLineFor(int errorLine, int rootHeight)
{
    return errorLine < 0 ? errorLine + (rootHeight == 0 ? 25 : rootHeight) : errorLine;
}

int NWindowPrivateCompat::menuCommentLineFor(int menuLine, int formLine)
{
    if (menuLine == 0 && formLine == 0)
        return -1;
    return menuLine + 1;
}

int NWindowPrivateCompat::commentLineFor(int commentLine, int gridHeight)
{
    if (commentLine < 0)
        return commentLine + gridHeight;
    if (commentLine < gridHeight)
        return commentLine == 0 ? 2 : commentLine;
    return gridHeight - 1;
}

int NWindowPrivateCompat::borderCells() const
{
    return window()->getBorder() ? 1 : 0;
}

// --- building ---

QWidget *NWindowPrivateCompat::createWidget()
{
    NWindow *w = window();
    View *view = w->view();
    NUserInterface *ui = userInterfaceOf(view);
    const QString base = w->qaObjectName();
    if (!ui || w->parentNode().get() != ui)
        return nullptr;
    // Without the root's surface the window's own cells stand alone.
    auto *surface = qobject_cast<CompatWGrid *>(ui->layoutWidget());

    // The window named "screen" is the whole terminal.
    if (w->getName() == QLatin1String("screen") && cells(ui->getWidth()) > 0 &&
        cells(ui->getHeight()) > 0) {
        w->setAttribute(aui::attr::width, ui->getWidth());
        w->setAttribute(aui::attr::height, ui->getHeight());
        const int height = w->effectiveGridHeight();
        if (w->getErrorLine() > height)
            w->setAttribute(aui::attr::errorLine, QString::number(height));
    }
    QString shortcut;
    ui->styleAttribute(shortcut, StyleAttribute::startMenuShortcut, nullptr);
    w->acceleratorText(shortcut);

    m_grid = new CompatWGrid(ui->layoutWidget(), base + QLatin1String("_GridLayout"));
    if (!surface)
        surface = m_grid.data();
    w->setActionFrames(ui->actionPanel(), ui->ringMenu());
    m_grid->show();
    sizeGrid();

    const int border = borderCells();
    m_grid->move(windowPosition(cells(w->getPosX()), cells(w->getPosY()), border,
                                surface->cellWidth(), surface->cellHeight()));
    m_grid->setBorder(border);

    m_errorLabel = ui->errorLabel();
    w->setStatusBar(ui->statusBar(), false);
    if (QWidget *root = ui->widget())
        root->setWindowTitle(w->getName());
    return m_grid.data();
}

void NWindowPrivateCompat::sizeGrid()
{
    CompatWGrid *grid = m_grid.data();
    if (!grid)
        return;
    NWindow *w = window();
    const int border = borderCells();
    grid->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (border)
        grid->setFrameStyle(styledPlainFrame);
    if (!w->getWidth().isEmpty() && !w->getHeight().isEmpty()) {
        const QSize least =
            windowMinimumSize(std::max(0, cells(w->getWidth())), std::max(0, cells(w->getHeight())),
                              border, grid->cellWidth(), grid->cellHeight());
        grid->setMinimumSize(least);
        grid->resize(grid->size().expandedTo(least));
    }
}

QWidget *NWindowPrivateCompat::layoutWidget() const
{
    return m_grid.data();
}

void NWindowPrivateCompat::afterChildrenBuilt()
{
    CompatWGrid *grid = m_grid.data();
    if (!grid)
        return;
    const auto make = [grid](const char *suffix) {
        StatusLabel *label = grid->createStatusLabel(QLatin1String(suffix));
        label->hide();
        return label;
    };
    m_messageLabel = make("_MessageLabel");
    m_commentLabel = make("_CommentLabel");
    m_menuCommentLabel = make("_MenuCommentLabel");
    m_menuFakeLabel = make("_MenuFakeLabel");
    if (View *view = window()->view())
        view->updateWindowToolBarVisibility();
}

void NWindowPrivateCompat::releaseWidgets()
{
    NWindow *w = window();
    View *view = w->view();
    if (!view || view->mdiMode() != View::MdiChild) {
        // They were the root window's: nothing is deleted here.
        w->setActionFrames(nullptr, nullptr);
        w->setStatusBar(nullptr, false);
    }
    if (view)
        view->menuInstallQueue().removeAll(NodePointer(w));
    m_commentLabel = nullptr;
    m_messageLabel = nullptr;
    m_errorLabel = nullptr;
    NUserInterface *ui = userInterfaceOf(view);
    if (view && !view->isClosed() && !view->isEnded() && ui && !ui->flags().beingRemoved)
        ui->removeWindow(NodePointer(w));
    if (view)
        view->updateWindowToolBarVisibility();
}

void NWindowPrivateCompat::applyColors(const QColor &, const QColor &)
{
    CompatWGrid *grid = m_grid.data();
    if (!grid)
        return;
    NWindow *w = window();
    const QString color = w->getColor();
    if (w->getReverse()) {
        setBackgroundColor(grid, lighterColorFromName(color));
    } else {
        setForegroundColor(grid, darkerColorFromName(color));
        grid->setAutoFillBackground(true);
    }
}

void NWindowPrivateCompat::afterSizeChange()
{
    sizeGrid();
    auto *form = qobject_cast<CompatWGrid *>(m_formWidget.data());
    CompatWGrid *grid = m_grid.data();
    if (!form || !grid)
        return;
    NWindow *w = window();
    form->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (w->getWidth().isEmpty() || w->getHeight().isEmpty())
        return;
    const QSize least(CompatWGrid::nearest(std::max(0, cells(w->getWidth())) * grid->cellWidth()),
                      int(grid->cellHeight()) * std::max(0, cells(w->getHeight())));
    form->setMinimumSize(least);
    const QObjectList &children = form->children();
    auto *first = children.isEmpty() ? nullptr : qobject_cast<CompatWGrid *>(children.first());
    if (first) {
        first->setMinimumSize(least);
        first->resize(least);
    }
}

void NWindowPrivateCompat::insertFormWidget(QWidget *formWidget)
{
    CompatWGrid *grid = m_grid.data();
    if (!grid || !formWidget)
        return;
    const int border = grid->border();
    QPoint at = grid->placeWidget(formWidget, border, 0, nullptr);
    if (border)
        at.setY(int(grid->cellHeight()) / 2);
    formWidget->move(at);
    m_formWidget = formWidget;
}

void NWindowPrivateCompat::expansionFlags(bool *horizontal, bool *vertical)
{
    if (horizontal)
        *horizontal = false;
    if (vertical)
        *vertical = false;
}

void NWindowPrivateCompat::activate()
{
    NWindowPrivate::activate();
    if (CompatWGrid *grid = m_grid.data())
        grid->raise();
    if (m_errorShown && m_errorLabel)
        m_errorLabel->raise();
}

// --- status lines ---

void NWindowPrivateCompat::showMessageLine(const NodePointer &message)
{
    NWindow *w = window();
    if (StatusBar *bar = w->statusBar()) {
        bar->updateMessageLabel(message, StatusBar::MessageLabel);
        return;
    }
    const int line = messageLineFor(cells(w->getMessageLine()), cells(w->getHeight()));
    showStatusLine(message, m_messageLabel.data(), line + borderCells());
}

void NWindowPrivateCompat::showErrorLine(const NodePointer &message)
{
    NWindow *w = window();
    const NUserInterface *ui = userInterfaceOf(w->view());
    const int rootHeight = ui ? std::max(0, cells(ui->getHeight())) : 0;
    const int line = errorLineFor(cells(w->getErrorLine()), rootHeight);
    m_errorShown = message != nullptr;
    if (StatusBar *bar = w->statusBar())
        bar->updateMessageLabel(message, StatusBar::ErrorLabel);
    showStatusLine(message, m_errorLabel.data(), line);
}

void NWindowPrivateCompat::showCommentLine(const NodePointer &node, const QString &text)
{
    NWindow *w = window();
    const NUserInterface *ui = userInterfaceOf(w->view());
    const NodePointer current = ui ? ui->currentWindow() : NodePointer();
    auto *currentWindow = dynamic_cast<NWindow *>(current.get());
    if (currentWindow && !current->flags().beingRemoved && currentWindow->statusBar()) {
        currentWindow->statusBar()->showErrorMessage(text);
        return;
    }
    const bool menuAction = node && node->tag() == aui::tag::MenuAction;
    StatusLabel *label = nullptr;
    if (menuAction) {
        label = m_menuCommentLabel.data();
        if (StatusLabel *comment = m_commentLabel.data()) {
            comment->setText(QString());
            comment->hide();
        }
    } else {
        label = m_commentLabel.data();
    }
    auto *surface = label ? qobject_cast<CompatWGrid *>(label->parentWidget()) : nullptr;
    if (!label || !surface)
        return;
    label->show();
    label->setText(text);
    label->setAutoFillBackground(true);

    const int border = borderCells();
    int line = 0;
    if (menuAction)
        line = menuCommentLineFor(cells(w->getMenuLine()), cells(w->getFormLine()));
    else
        line = commentLineFor(cells(w->getCommentLine()), w->effectiveGridHeight());
    if (menuAction && line < 0) {
        label->hide();
        if (m_menuFakeLabel)
            m_menuFakeLabel->hide();
        return;
    }
    surface->placeStatusLabel(label, line + border);
    if (menuAction) {
        if (StatusLabel *fake = m_menuFakeLabel.data())
            surface->placeStatusLabel(fake, line - 1 + border);
    } else if (w->getCommentLineHidden() != 0) {
        label->hide();
        return;
    }
    label->raise();
    label->show();
}

void NWindowPrivateCompat::showStatusLine(const NodePointer &message, StatusLabel *label, int line)
{
    if (!label)
        return;
    if (!message || message->getText().isEmpty()) {
        label->hide();
        return;
    }
    label->setPalette(QApplication::palette("QLabel"));
    QString color;
    message->getAttribute(color, aui::attr::color);
    QString reverse;
    message->getAttribute(reverse, aui::attr::reverse);
    if (reverse == QLatin1String("1"))
        setColors(label, QColor(), lighterColorFromName(color), QPalette::All);
    else if (!color.isEmpty())
        setForegroundColor(label, darkerColorFromName(color));
    label->setText(message->getText());
    label->setToolTip(message->getText());
    if (auto *surface = qobject_cast<CompatWGrid *>(label->parentWidget()))
        surface->placeStatusLabel(label, line);
}
