#include "exe-monitor/proxystylesupport.h"

#include "exe-monitor/moxvistastyle.h"
#include "exe-monitor/moxxpstyle.h"
#include "view/core/auivocabulary.h"
#include "view/fields/formelement.h"
#include "view/fields/ftextedit.h"
#include "view/widget/wtextedit.h"

#include <QApplication>
#include <QPainter>
#include <QPen>
#include <QStyleFactory>
#include <QStyleOption>

namespace ProxyStyleSupport {

namespace {
DisplayArrayTest displayArrayTest = nullptr;
}

void setDisplayArrayTest(DisplayArrayTest test)
{
    displayArrayTest = test;
}

bool isDisplayArrayTextEdit(const QWidget *widget)
{
    const auto *edit = qobject_cast<const WTextEdit *>(widget);
    const FTextEdit *controller = edit ? edit->getFTextEdit() : nullptr;
    const FormElement *node = controller ? controller->formElement() : nullptr;
    return node && node->effectiveDialogType() == aui::val::DisplayArray;
}

bool isDisplayArrayTextFrame(QStyle::PrimitiveElement element, const QStyleOption *option,
                             const QWidget *widget)
{
    if (element != QStyle::PE_Frame || !option || !widget)
        return false;
    if (!(option->state & QStyle::State_HasFocus) || !(option->state & QStyle::State_Enabled))
        return false;
    return displayArrayTest && displayArrayTest(widget);
}

bool isFocusedReadOnlyLineEdit(QStyle::PrimitiveElement element, const QStyleOption *option)
{
    return element == QStyle::PE_FrameLineEdit && option &&
           (option->state & QStyle::State_ReadOnly) && (option->state & QStyle::State_HasFocus);
}

void drawFocusRectangle(const QStyleOption *option, QPainter *painter)
{
    const QPen saved = painter->pen();
    painter->setPen(QPen(QBrush(QColor(QStringLiteral("#1638cf"))), 1.0, Qt::SolidLine,
                         Qt::SquareCap, Qt::BevelJoin));
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    painter->setPen(saved);
}

void installApplicationStyle()
{
    setDisplayArrayTest(isDisplayArrayTextEdit);
    QApplication::setStyle(QStringLiteral("windowsvista"));
    const QStyle *current = QApplication::style();
    if (!current)
        return;
    const QByteArray className = current->metaObject()->className();
    if (className == "QWindowsVistaStyle")
        QApplication::setStyle(
            new MOXVistaStyle(QStyleFactory::create(QStringLiteral("windowsvista"))));
    else if (className == "QWindowsXPStyle")
        QApplication::setStyle(new MOXXPStyle(QStyleFactory::create(QStringLiteral("windowsxp"))));
}

} // namespace ProxyStyleSupport
