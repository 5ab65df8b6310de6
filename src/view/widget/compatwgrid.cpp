/*
 * Turns character-cell coordinates into pixel positions. The constructor measures the cell once
 * from a fixed-pitch font and a line edit that is never shown. placeWidget then multiplies column
 * and row by that cell, shifts the result by the widget's frame and may resize the widget to its
 * grid span. Status labels take the same path, with their x position and border shift set
 * afterwards. The measuring line edits and the vertical text offset are shared by the whole
 * process, so each new surface overwrites the offset for the others.
 */
#include "view/widget/compatwgrid.h"

#include "view/core/auivocabulary.h"
#include "view/core/node.h"
#include "view/fields/decoration.h"
#include "view/fields/formelement.h"
#include "view/fields/fwidget.h"
#include "view/nodes/statusbar.h"
#include "view/widget/wlabel.h"
#include "view/widget/wlineedit.h"
#include "view/widget/wnumericfields.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

#include <algorithm>

namespace {

// Never shown: it only measures.
class MyLineEdit : public QLineEdit
{
public:
    MyLineEdit() { setObjectName(QStringLiteral("_static_CompatWGrid_measure")); }
};

QPointer<MyLineEdit> &measuringEdit()
{
    static QPointer<MyLineEdit> edit;
    return edit;
}

QPointer<MyLineEdit> &placementEdit()
{
    static QPointer<MyLineEdit> edit;
    return edit;
}

int s_textOffset = 0;

// Both are widgets: they go before the application object does.
MyLineEdit *edit(QPointer<MyLineEdit> &slot)
{
    // Created on demand. The slot is a QPointer and becomes null when the edit is deleted, so a
    // later call makes a new one. The cleanup routine is registered once for both slots.
    if (!slot) {
        static bool routineAdded = false;
        if (!routineAdded) {
            routineAdded = true;
            qAddPostRoutine(&CompatWGrid::releaseMeasuringEdits);
        }
        slot = new MyLineEdit;
    }
    return slot.data();
}

// Compares class names through the meta-object, so a subclass of a listed class matches too.
bool inheritsAny(const QObject *object, std::initializer_list<const char *> classes)
{
    for (const char *name : classes) {
        if (object->inherits(name))
            return true;
    }
    return false;
}

// A span the runtime sent, bounded far beyond any screen so that no pixel
// size overflows.
int spanOf(int cells)
{
    return std::clamp(cells, 0, 2000);
}

bool hasLineEditChild(const QWidget *widget)
{
    return widget->findChild<WLineEdit *>() != nullptr;
}

} // namespace

CompatWGrid::CompatWGrid(QWidget *parent, const QString &name)
    : WBaseGrid(parent, name, QString())
{
    // Cells only line up when every character has the same advance, hence the fixed-pitch font for
    // the surface and the measuring edit alike.
    QFont cellFont = QApplication::font();
    cellFont.setFamily(QFont::substitute(QStringLiteral("monospace")));
    cellFont.setFixedPitch(true);
    setFont(cellFont);
    MyLineEdit *measure = edit(measuringEdit());
    measure->setFont(cellFont);

    // Ten digits divided by ten keep the fraction of the advance. A width rounded to whole pixels
    // would drift further from the text with every column.
    m_cellWidth = QFontMetricsF(cellFont).horizontalAdvance(QStringLiteral("0000000000")) / 10.0;
    m_lineHeight = measure->sizeHint().height();
    const int margin = textMargin(measure);
    const int line = QFontMetrics(cellFont).height() + 2 * margin;
    // When the style makes a line edit taller than its text and margins need, the line takes the
    // middle of the two heights: with a hint of 24 and a needed 18 it becomes 18 + 6 / 2 = 21.
    if (line < m_lineHeight)
        m_lineHeight = line + (m_lineHeight - line) / 2;
    m_cellHeight = m_lineHeight + m_cellGap;
    s_textOffset = margin + 2;
    installEventFilter(this);
}

void CompatWGrid::setCellMetrics(double width, double height, int lineHeight)
{
    // Widgets already placed stay where they are, and the shared text offset is not changed.
    m_cellWidth = width;
    m_cellHeight = height;
    m_lineHeight = lineHeight;
}

int CompatWGrid::textOffset()
{
    return s_textOffset;
}

void CompatWGrid::setTextOffset(int offset)
{
    s_textOffset = offset;
}

int CompatWGrid::textMargin(const QLineEdit *lineEdit)
{
    if (!lineEdit)
        return 0;
    // QLineEdit's own initStyleOption is protected, so the fields the style needs are filled in
    // here. An edit 100 pixels wide with contents of 94 gives a margin of 3.
    QStyleOptionFrame option;
    option.initFrom(lineEdit);
    option.rect = lineEdit->rect();
    option.lineWidth =
        lineEdit->hasFrame()
            ? lineEdit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, lineEdit)
            : 0;
    const QRect contents =
        lineEdit->style()->subElementRect(QStyle::SE_LineEditContents, &option, lineEdit);
    return (lineEdit->width() - contents.width()) / 2;
}

void CompatWGrid::releaseMeasuringEdits()
{
    // Deleting a null pointer does nothing, so an edit that was never created needs no check.
    delete measuringEdit().data();
    delete placementEdit().data();
}

int CompatWGrid::nearest(double value)
{
    // The cast cuts towards zero, so the half is added with the sign of the value: 2.5 gives 3 and
    // -2.5 gives -3.
    return int(value >= 0 ? value + 0.5 : value - 0.5);
}

QPoint CompatWGrid::placeWidget(QWidget *widget, int column, int row, Node *node)
{
    if (!widget)
        return QPoint();
    const bool isLabel = qobject_cast<WLabel *>(widget) != nullptr;
    auto *ownLineEdit = qobject_cast<WLineEdit *>(widget);
    const bool isTableView = widget->inherits("WTableView");
    auto *frame = qobject_cast<QFrame *>(widget);
    const bool isComboBox = widget->inherits("WComboBox");
    const bool isTextEditWithSearch = widget->inherits("WTextEditWithSearch");
    bool boxed = false;
    if (!isLabel) {
        boxed = inheritsAny(widget, {"WButtonEdit", "WDateTimeEdit", "WComboBox", "WDateTimePicker",
                                     "WTextEditWithSearch", "WPushButton"}) ||
                dynamic_cast<WSpinEdit *>(widget) || (frame && hasLineEditChild(widget));
    }

    // A field is sized by its decoration and measured by its line edit.
    Node *sizing = node;
    QLineEdit *lineEdit = nullptr;
    if (auto *element = dynamic_cast<FormElement *>(node)) {
        if (node->tag() == aui::tag::FormField && element->decoration())
            sizing = element->decoration();
        if (FWidget *controller = element->controller())
            lineEdit = controller->lineEdit();
    } else if (ownLineEdit) {
        lineEdit = ownLineEdit;
    }

    // h and v are how far the widget reaches out of its cell to the left and upwards, so that the
    // text rather than the frame falls on the cell. With m = 3 a framed edit gets h = 5 and v = 4.
    const int m = textMargin(edit(placementEdit()));
    int v = 0;
    int h = 0;
    bool clamp = false;
    if (lineEdit) {
        // A frameless line edit outside any box keeps both shifts at 0.
        if (lineEdit->hasFrame() || frame || boxed) {
            h = m + 2;
            v = m + 1;
        }
    } else if (isTableView || isComboBox) {
        v = 2;
        h = 3;
    } else if (!frame || isTextEditWithSearch) {
        h = m + 2;
        v = m + 1;
    } else if (node && node->tag() == aui::tag::ScrollArea) {
        // The negative h moves the widget right, past its own span: with cells 8 wide and a span
        // of 10, h is -86, so column 5 gives x = 40 + 86 = 126.
        v = 2;
        h = int(-(m_cellWidth * spanOf(node->getGridWidth())) -
                (0.5 * m_cellWidth + 0.25 * m_cellWidth));
        clamp = true;
    } else {
        v = h = frame->frameWidth();
    }

    QSize size = widget->sizeHint();
    bool resize = false;
    // Only a node exactly one grid row high is forced to the line height; labels keep their own.
    if (!isLabel && (node || lineEdit || boxed) && node && node->effectiveGridHeight() == 1) {
        // A combo box is one pixel taller than a line edit, its limit too.
        size.setHeight(m_lineHeight + (isComboBox ? 1 : 0));
        widget->setMaximumHeight(size.height());
        resize = true;
    }
    if (sizing != node || resize) {
        // The frame is added on both sides of the span: 10 cells of 8 pixels with h = 5 give 80 +
        // 10 = 90.
        int width = int((sizing ? spanOf(sizing->getGridWidth()) : 0) * m_cellWidth + 2 * h);
        if (sizing && sizing->tag() == aui::tag::RipFIELD_BMP) {
            if (auto *button = widget->findChild<QToolButton *>();
                button && button->inherits("WToolButton"))
                width = button->sizeHint().width() + 2 + width + h;
        }
        size.setWidth(width);
        // This has to come before the clamp below, which reads the widget's new width.
        widget->resize(size);
    }

    // For a framed edit v mostly cancels the text offset: with a margin of 3 in both, -4 + 5
    // leaves it one pixel below the top of its row.
    int y = int(row * m_cellHeight - v + s_textOffset);
    int x = nearest(column * m_cellWidth) - h;
    if (y == 0)
        y += frameWidth();
    if (clamp) {
        if (QWidget *parent = widget->parentWidget();
            parent && x + widget->width() > parent->width())
            x = parent->width() - widget->width();
    }
    return QPoint(x, y);
}

StatusLabel *CompatWGrid::createStatusLabel(const QString &suffix)
{
    auto *label = new StatusLabel(this, objectName() + suffix, QColor(), QColor());
    label->setFont(font());
    label->setAutoFillBackground(true);
    // A border takes one cell on the left and one on the right.
    const int width = m_border == 1 ? int(this->width() - 2 * m_cellWidth) : this->width();
    label->resize(width, int(m_cellHeight) - 1);
    return label;
}

void CompatWGrid::placeStatusLabel(StatusLabel *label, int line)
{
    if (!label)
        return;
    // Without a node the label is not resized here. Of the result only y is used, as x is replaced
    // by the border's width.
    QPoint at = placeWidget(label, 0, line, nullptr);
    at.setX(int(m_border * m_cellWidth));
    at.setY(at.y() - (int(m_cellHeight) * m_border) / 2);
    label->move(at);
    // Lines count from 0, compat rows from 1.
    label->setCompatRow(line + 1);
    label->raise();
    label->show();
}

bool CompatWGrid::eventFilter(QObject *watched, QEvent *event)
{
    // Mouse presses end here with the debug handler's answer; they do not reach the base class's
    // filter.
    if (event->type() == QEvent::MouseButtonPress)
        return Node::handleWidgetDebugClick(qobject_cast<QWidget *>(watched),
                                            static_cast<QMouseEvent *>(event));
    return WBaseGrid::eventFilter(watched, event);
}
