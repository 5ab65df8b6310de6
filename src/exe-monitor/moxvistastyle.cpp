#include "exe-monitor/moxvistastyle.h"

#include "exe-monitor/proxystylesupport.h"

#include <QStyleOption>

MOXVistaStyle::MOXVistaStyle(QStyle *base)
    : QProxyStyle(base)
{}

MOXVistaStyle::~MOXVistaStyle() = default;

void MOXVistaStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                  QPainter *painter, const QWidget *widget) const
{
    if (ProxyStyleSupport::isDisplayArrayTextFrame(element, option, widget)) {
        baseStyle()->drawPrimitive(PE_FrameLineEdit, option, painter, widget);
        return;
    }
    if (ProxyStyleSupport::isFocusedReadOnlyLineEdit(element, option)) {
        // Drawn from a copy: the caller's option keeps its read-only bit.
        if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option)) {
            QStyleOptionFrame editable(*frame);
            editable.state &= ~State_ReadOnly;
            baseStyle()->drawPrimitive(element, &editable, painter, widget);
        } else {
            QStyleOption editable(*option);
            editable.state &= ~State_ReadOnly;
            baseStyle()->drawPrimitive(element, &editable, painter, widget);
        }
        return;
    }
    baseStyle()->drawPrimitive(element, option, painter, widget);
}
