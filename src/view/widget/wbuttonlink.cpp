#include "view/widget/wbuttonlink.h"

WButtonLink::WButtonLink(QWidget *parent, const QString &name, View *view, const NodePointer &node)
    : WLabel(parent, name, view, node)
    , m_node(node)
{
    // The link names nothing outside: it is the button's click.
    disconnect(this, &QLabel::linkActivated, nullptr, nullptr);
    setOpenExternalLinks(false);
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(this, &QLabel::linkActivated, this, &WButtonLink::activated);
}

WButtonLink::~WButtonLink() = default;

void WButtonLink::setLinkText(const QString &text)
{
    m_linkText = text;
    setAccessibleName(text);
    if (m_enabled)
        setText(QStringLiteral("<a href=\"internal\">%1</a>").arg(text.toHtmlEscaped()));
    else
        setText(text.toHtmlEscaped());
}

void WButtonLink::activated(const QString &)
{
    emit clicked();
}
