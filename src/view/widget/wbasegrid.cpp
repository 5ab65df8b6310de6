/*
 * Gives the answers of a grid that has no layout: counts, sizes and stretches read -1, pointers
 * are null, text reports are empty, and the row and column setters do nothing. Derived grids
 * replace the virtual methods, and the code here calls back into them. The debug switches set
 * m_debug and then call checkDebug(), while getContentsMargins() reads whatever layout
 * getGridLayout() returns. toggleZ() also flips m_front, which decides whether the direct children
 * are faded or restored.
 */
#include "view/widget/wbasegrid.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QSpacerItem>

// The layout name is accepted but not used, since no layout is created here.
WBaseGrid::WBaseGrid(QWidget *parent, const QString &name, const QString &)
    : QFrame(parent)
{
    setObjectName(name);
}

bool WBaseGrid::getDebug() const
{
    return m_debug;
}

// A derived grid with a layout has to override both overloads: getContentsMargins() is const and
// therefore reaches only this one.
const QGridLayout *WBaseGrid::getGridLayout() const
{
    return nullptr;
}

QGridLayout *WBaseGrid::getGridLayout()
{
    return nullptr;
}

int WBaseGrid::getNumCols() const
{
    return -1;
}

int WBaseGrid::getNumRows() const
{
    return -1;
}

int WBaseGrid::getHorizontalSpacing() const
{
    return -1;
}

int WBaseGrid::getVerticalSpacing() const
{
    return -1;
}

bool WBaseGrid::hasSpacer() const
{
    return false;
}

int WBaseGrid::spacing() const
{
    return -1;
}

void WBaseGrid::setRowStretch(int, int) {}

void WBaseGrid::setColumnStretch(int, int) {}

int WBaseGrid::rowStretch(int) const
{
    return -1;
}

int WBaseGrid::colStretch(int) const
{
    return -1;
}

void WBaseGrid::setRowMinimumHeight(int, int) {}

void WBaseGrid::setColumnMinimumWidth(int, int) {}

int WBaseGrid::rowMinimumHeight(int) const
{
    return -1;
}

int WBaseGrid::columnMinimumWidth(int) const
{
    return -1;
}

// Without a layout an item stays with its caller (a container's spacer
// columns keep and delete their own items).
void WBaseGrid::addItem(QLayoutItem *, int, int) {}

void WBaseGrid::addWidget(QWidget *, int, int, Qt::Alignment) {}

void WBaseGrid::addMultiCellWidget(QWidget *, int, int, int, int, Qt::Alignment) {}

void WBaseGrid::addMultiCellItem(QLayoutItem *, int, int, int, int, Qt::Alignment) {}

void WBaseGrid::remove(QWidget *) {}

void WBaseGrid::removeItem(QLayoutItem *) {}

// The caller gives up the spacer with this call and must not touch the pointer afterwards;
// getSpacerItem() still answers null.
void WBaseGrid::addSpacerItem(QSpacerItem *spacer, int, int)
{
    delete spacer;
}

void WBaseGrid::removeSpacerItem() {}

const QSpacerItem *WBaseGrid::getSpacerItem() const
{
    return nullptr;
}

QSpacerItem *WBaseGrid::getSpacerItem()
{
    return nullptr;
}

void WBaseGrid::activate() {}

QRect WBaseGrid::cellRect(int, int) const
{
    return QRect();
}

// On false, row and column keep whatever the caller had in them, so the result has to be checked
// before they are read.
bool WBaseGrid::findWidget(QWidget *, int &, int &) const
{
    return false;
}

// Yields the form #rrggbb without alpha, so pure red reads #ff0000.
QString WBaseGrid::paletteForegroundColor() const
{
    return palette().color(foregroundRole()).name();
}

QString WBaseGrid::paletteBackgroundColor() const
{
    return palette().color(backgroundRole()).name();
}

void WBaseGrid::drawCellMarkers() {}

void WBaseGrid::checkDebug() {}

int WBaseGrid::lastUsedRow() const
{
    return -1;
}

int WBaseGrid::lastUsedColumn() const
{
    return -1;
}

void WBaseGrid::doDebugOn()
{
    // The flag is set before the call, so that an override of checkDebug() sees the new state.
    m_debug = true;
    checkDebug();
}

void WBaseGrid::doDebugOff()
{
    m_debug = false;
    checkDebug();
}

// Window opacity works on top-level windows only; the children of a grid
// fade through an opacity effect of their own instead, which the next
// toggle takes away again (an effect the child had already is left alone).
void WBaseGrid::toggleZ()
{
    static const QString fadeName = QStringLiteral("_gridMarkersFade");
    m_debug = true;
    checkDebug();
    // Flipped after checkDebug(), so an override still sees the previous m_front during that call.
    m_front = !m_front;
    // Direct children are enough, because an effect covers a widget's whole subtree; fading nested
    // widgets too would multiply, 0.5 * 0.5 giving 0.25.
    const QList<QWidget *> children = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        QGraphicsEffect *effect = child->graphicsEffect();
        // The object name is what tells this fade from an effect the child brought along.
        const bool ours = effect && effect->objectName() == fadeName;
        if (m_front && !effect) {
            auto *fade = new QGraphicsOpacityEffect(child);
            fade->setObjectName(fadeName);
            fade->setOpacity(0.5);
            child->setGraphicsEffect(fade);
        } else if (!m_front && ours) {
            // Passing null makes Qt delete the installed effect. A child added since the last
            // toggle has none and passes both branches untouched.
            child->setGraphicsEffect(nullptr);
        }
        child->repaint();
    }
}

QString WBaseGrid::getColWeights() const
{
    return QString();
}

QString WBaseGrid::getRowWeights() const
{
    return QString();
}

QString WBaseGrid::getColMinWidths() const
{
    return QString();
}

QString WBaseGrid::getRowMinHeights() const
{
    return QString();
}

QString WBaseGrid::getColWidths() const
{
    return QString();
}

QString WBaseGrid::getRowHeights() const
{
    return QString();
}

QString WBaseGrid::getContentsMarginsQStr() const
{
    return QString();
}

void WBaseGrid::getContentsMargins(int &left, int &top, int &right, int &bottom) const
{
    // Zeroed first so that all four are defined when there is no layout.
    left = top = right = bottom = 0;
    if (const QGridLayout *layout = getGridLayout())
        layout->getContentsMargins(&left, &top, &right, &bottom);
}

bool WBaseGrid::getGridInfo(QWidget *, int &, int &, int &, int &) const
{
    return false;
}

bool WBaseGrid::getGridInfo(const QRect &, int &, int &, int &, int &) const
{
    return false;
}

void WBaseGrid::setRowColSpacing(int, int) {}
