// The frame of a Group: a grid whose layout holds the group box.
#pragma once

#include "view/widget/wgrid.h"

#include <QGroupBox>
#include <QPointer>

class WGroupFrame : public WGrid
{
    Q_OBJECT

public:
    WGroupFrame(QWidget *parent, const QString &name, const QString &layoutName);

    QGroupBox *groupBox() const { return m_groupBox.data(); }
    void setGroupBox(QGroupBox *box) { m_groupBox = box; }

private:
    QPointer<QGroupBox> m_groupBox;
};
