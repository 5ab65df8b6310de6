#include "exe-monitor/moxxpstyle.h"

#include "exe-monitor/proxystylesupport.h"

MOXXPStyle::MOXXPStyle(QStyle *base)
    : QProxyStyle(base)
{}

MOXXPStyle::~MOXXPStyle() = default;

void MOXXPStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                               QPainter *painter, const QWidget *widget) const
{
    if (ProxyStyleSupport::isDisplayArrayTextFrame(element, option, widget) ||
        ProxyStyleSupport::isFocusedReadOnlyLineEdit(element, option)) {
        ProxyStyleSupport::drawFocusRectangle(option, painter);
        return;
    }
    baseStyle()->drawPrimitive(element, option, painter, widget);
}
