#include "view/compat/nformprivate.h"

#include "common/textutils.h"
#include "common/widgetutils.h"
#include "view/compat/nwindowprivatecompat.h"
#include "view/nodes/nform.h"
#include "view/nodes/nwindow.h"
#include "view/styles/styleregistry.h"
#include "view/widget/compatwgrid.h"
#include "view/widget/wgrid2.h"
#include "view/widget/wmainwindow.h"
#include "view/widget/wscrollview.h"

#include <QGridLayout>
#include <QSizePolicy>

#include <algorithm>

namespace {

NWindow *windowOf(NForm *form)
{
    return dynamic_cast<NWindow *>(form->window().get());
}

} // namespace

NFormPrivate::NFormPrivate(NForm *form)
    : CompatNodePrivate(NodePointer(form))
    , m_form(form)
{}

NFormPrivate::~NFormPrivate() = default;

NFormPrivateCompat::NFormPrivateCompat(NForm *form)
    : NFormPrivate(form)
{}

QWidget *NFormPrivateCompat::createWidget()
{
    NForm *f = form();
    const NodePointer &parent = f->parentNode();
    QWidget *host = parent ? parent->layoutWidget() : nullptr;
    if (!host && parent)
        host = parent->widget();
    auto *grid = new CompatWGrid(host, f->qaObjectName());
    f->setLayoutGrid(grid);
    grid->installEventFilter(f);
    grid->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The window's cells, measured on the window's surface.
    const auto *cells = qobject_cast<CompatWGrid *>(host);
    if (cells && parent) {
        const int columns = std::max(0, NWindowPrivateCompat::cells(parent->getWidth()));
        const int lines = std::max(0, NWindowPrivateCompat::cells(parent->getHeight()));
        grid->setMinimumSize(CompatWGrid::nearest(columns * cells->cellWidth()),
                             int(cells->cellHeight()) * lines);
    }
    return grid;
}

NFormPrivateModern::NFormPrivateModern(NForm *form)
    : NFormPrivate(form)
{}

QWidget *NFormPrivateModern::createWidget()
{
    NForm *f = form();
    NWindow *window = windowOf(f);
    QWidget *windowWidget = window ? window->widget() : nullptr;
    auto *main = qobject_cast<WMainWindow *>(windowWidget);
    QWidget *parent = main && main->centralWidget() ? main->centralWidget() : windowWidget;
    const bool adaptMinSize = !(window && isFalseString(window->style(StyleAttribute::formScroll)));
    const QString name = f->qaObjectName();

    auto *scrollView = new WScrollView(f->view(), NodePointer(f), main, parent,
                                       name + QLatin1String("_ScrollView"), adaptMinSize);
    scrollView->setAutoFillBackground(false);
    scrollView->viewport()->setAutoFillBackground(false);
    scrollView->setProperty("bgRoleProperty", 2);
    f->setScrollView(scrollView);

    auto *grid = new WGrid2(scrollView->viewport(), name, QStringLiteral("grForm"));
    applyLayoutSpacing(grid->getGridLayout(), layoutSpacingMode(NodePointer(window), nullptr));
    f->setLayoutGrid(grid);

    scrollView->setContent(grid);
    grid->installEventFilter(f);
    scrollView->setAcceptDrops(true);
    return grid;
}
