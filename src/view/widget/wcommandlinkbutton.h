// The command-link button of a Button node whose buttonType is
// "commandLink": sized for a title and a description.
#pragma once

#include "view/core/node.h"

#include <QCommandLinkButton>

class WCommandLinkButton : public QCommandLinkButton
{
    Q_OBJECT

public:
    WCommandLinkButton(QWidget *parent, const QString &name, const NodePointer &node);
    ~WCommandLinkButton() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    NodePointer m_node;
};
