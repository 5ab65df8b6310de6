#include "exe-monitor/clearcookies.h"

#include "common/datafolders.h"
#include "config/configurationhost.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

QPushButton *flatButton(QWidget *parent, const QString &name, const QString &icon)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(24, 24));
    button->setFlat(true);
    return button;
}

} // namespace

ClearCookies::ClearCookies(const QList<QNetworkCookie> &cookies, QWidget *parent,
                           Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_ListWidget(new QListWidget(this))
    , m_ClearCookiesCheckBox(new QCheckBox(this))
    , m_ClearPushButton(
          flatButton(this, QStringLiteral("m_ClearPushButton"), QStringLiteral(":/MOX/clear.svg")))
    , m_CancelPushButton(flatButton(this, QStringLiteral("m_CancelPushButton"),
                                    QStringLiteral(":/MOX/cancel.svg")))
{
    setObjectName(QStringLiteral("ClearCookies"));
    resize(243, 320);

    m_ListWidget->setObjectName(QStringLiteral("m_ListWidget"));
    m_ListWidget->setAlternatingRowColors(true);
    m_ListWidget->setSelectionMode(QAbstractItemView::MultiSelection);
    m_ListWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_ListWidget->setUniformItemSizes(true);
    m_ListWidget->setSortingEnabled(true);
    m_ListWidget->setAccessibleName(tr("Cookie list"));
    m_ListWidget->setAccessibleDescription(tr("List of stored cookies"));

    m_ClearCookiesCheckBox->setObjectName(QStringLiteral("m_ClearCookiesCheckBox"));
    m_ClearCookiesCheckBox->setText(tr("Clear all cookies"));
    m_ClearCookiesCheckBox->setToolTip(tr("All cookies will be selected"));
    m_ClearCookiesCheckBox->setStatusTip(tr("All cookies will be selected"));
    m_ClearCookiesCheckBox->setAccessibleName(tr("Select all cookies"));
    m_ClearCookiesCheckBox->setAccessibleDescription(tr("All cookies will be selected"));

    m_ClearPushButton->setText(tr("&Clear"));
    m_ClearPushButton->setToolTip(tr("Clear"));
    m_ClearPushButton->setStatusTip(tr("Clear selected cookies"));
    m_ClearPushButton->setAccessibleName(tr("Clear cookie"));
    m_ClearPushButton->setAccessibleDescription(tr("Clear selected cookies"));

    m_CancelPushButton->setText(tr("&Cancel"));
    m_CancelPushButton->setToolTip(tr("Cancel"));
    m_CancelPushButton->setStatusTip(tr("Cancel"));
    m_CancelPushButton->setAccessibleName(tr("Cancel"));
    m_CancelPushButton->setAccessibleDescription(tr("Cancel"));
    m_CancelPushButton->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->addWidget(m_ListWidget);
    layout->addWidget(m_ClearCookiesCheckBox);
    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("hboxLayout"));
    buttons->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(m_ClearPushButton);
    buttons->addItem(new QSpacerItem(20, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    buttons->addWidget(m_CancelPushButton);
    buttons->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(buttons);

    QMetaObject::connectSlotsByName(this);

    setWindowTitle(DataNames::productName + tr(" - Clear Cookie"));
    for (const QNetworkCookie &cookie : cookies)
        m_ListWidget->addItem(QString::fromUtf8(cookie.toRawForm()));
    m_ClearCookiesCheckBox->setChecked(true);

    const int style = ConfigurationHost::instance()->dialogsButtonsStyle();
    for (QPushButton *button : {m_ClearPushButton, m_CancelPushButton}) {
        if (style == 2)
            continue;
        button->setFlat(false);
        if (style == 1)
            button->setIconSize(QSize(20, 20));
        else
            button->setIcon(QIcon());
    }
}

void ClearCookies::on_m_ClearPushButton_clicked()
{
    accept();
}

void ClearCookies::on_m_CancelPushButton_clicked()
{
    reject();
}

void ClearCookies::on_m_ClearCookiesCheckBox_stateChanged(int state)
{
    m_ListWidget->clearSelection();
    if (state == Qt::Checked) {
        m_ListWidget->selectAll();
        m_ListWidget->setEnabled(false);
    } else {
        m_ListWidget->setEnabled(true);
        m_ListWidget->setFocus();
    }
}
