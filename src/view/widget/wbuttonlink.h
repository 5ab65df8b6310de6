// A Button node shown as a hyperlink ("buttonType" "link"): a label whose
// link emits clicked(), shown as plain text while disabled.
#pragma once

#include "view/core/node.h"
#include "view/widget/wlabel.h"

class View;

class WButtonLink : public WLabel
{
    Q_OBJECT

public:
    WButtonLink(QWidget *parent, const QString &name, View *view, const NodePointer &node);
    ~WButtonLink() override;

    void setLinkText(const QString &text);
    const QString &linkText() const { return m_linkText; }
    bool isLinkEnabled() const { return m_enabled; }
    void setLinkEnabled(bool enabled) { m_enabled = enabled; }

signals:
    void clicked();

public slots:
    void activated(const QString &link);

private:
    NodePointer m_node;
    QString m_linkText;
    bool m_enabled = true;
};
