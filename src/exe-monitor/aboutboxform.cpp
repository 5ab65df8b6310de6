// The about box's widget tree, built in code with the object names its slots
// are connected by.
#include "exe-monitor/aboutboxform.h"
#include "exe-monitor/formparts.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMetaObject>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

using namespace FormParts;

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("AboutBox", text, nullptr);
}

QGridLayout *tightGrid(QWidget *widget, const char *name)
{
    auto *grid = new QGridLayout(widget);
    grid->setObjectName(QLatin1String(name));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    return grid;
}

// A resizable scroll area whose contents widget holds one tight grid.
QScrollArea *scrollAreaWith(QWidget *parent, const char *name, const char *contentsName,
                            QWidget **contents, QGridLayout **grid, const char *gridName)
{
    auto *area = make<QScrollArea>(parent, name);
    area->setWidgetResizable(true);
    *contents = new QWidget;
    (*contents)->setObjectName(QLatin1String(contentsName));
    *grid = tightGrid(*contents, gridName);
    return area;
}

QPushButton *button(QWidget *parent, const char *name, const char *icon)
{
    auto *result = make<QPushButton>(parent, name);
    result->setIcon(QIcon(QLatin1String(icon)));
    result->setIconSize(QSize(24, 24));
    result->setFlat(true);
    return result;
}

} // namespace

void Ui_AboutBox::setupUi(QDialog *dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("AboutBox"));
    dialog->resize(642, 376);
    QSizePolicy fixed(QSizePolicy::Fixed, QSizePolicy::Fixed);
    fixed.setHeightForWidth(dialog->sizePolicy().hasHeightForWidth());
    dialog->setSizePolicy(fixed);

    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    horizontalLayout_2 = new QHBoxLayout;
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(0);

    m_Logo = make<QLabel>(dialog, "m_Logo");
    m_Logo->setMinimumSize(160, 315);
    m_Logo->setMaximumSize(160, 315);
    m_Logo->setLineWidth(0);
    m_Logo->setPixmap(QPixmap(QStringLiteral(":/MOX/ostrand_logo.png")));
    m_Logo->setScaledContents(false);
    horizontalLayout_2->addWidget(m_Logo);

    m_TabWidget = make<QTabWidget>(dialog, "m_TabWidget");
    QSizePolicy tabs(QSizePolicy::Expanding, QSizePolicy::Maximum);
    tabs.setHeightForWidth(m_TabWidget->sizePolicy().hasHeightForWidth());
    m_TabWidget->setSizePolicy(tabs);
    m_TabWidget->setMinimumSize(480, 316);
    m_TabWidget->setMaximumSize(16777215, 316);
    m_TabWidget->setAutoFillBackground(true);
    m_TabWidget->setTabPosition(QTabWidget::North);

    m_InformationTab = new QWidget;
    m_InformationTab->setObjectName(QStringLiteral("m_InformationTab"));
    verticalLayout_3 = new QVBoxLayout(m_InformationTab);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    scrollArea_2 = scrollAreaWith(m_InformationTab, "scrollArea_2", "scrollAreaWidgetContents_2",
                                  &scrollAreaWidgetContents_2, &gridLayout_4, "gridLayout_4");
    m_MOXVersion = make<QTextBrowser>(scrollAreaWidgetContents_2, "m_MOXVersion");
    gridLayout_4->addWidget(m_MOXVersion, 0, 0, 1, 1);
    scrollArea_2->setWidget(scrollAreaWidgetContents_2);
    verticalLayout_3->addWidget(scrollArea_2);
    line = make<QFrame>(m_InformationTab, "line");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    verticalLayout_3->addWidget(line);
    m_TabWidget->addTab(m_InformationTab, QString());

    m_QuilletTab = new QWidget;
    m_QuilletTab->setObjectName(QStringLiteral("m_QuilletTab"));
    gridLayout_3 = tightGrid(m_QuilletTab, "gridLayout_3");
    scrollArea_3 = scrollAreaWith(m_QuilletTab, "scrollArea_3", "scrollAreaWidgetContents_3",
                                  &scrollAreaWidgetContents_3, &gridLayout_5, "gridLayout_5");
    m_PLVVersion = make<QTextBrowser>(scrollAreaWidgetContents_3, "m_PLVVersion");
    gridLayout_5->addWidget(m_PLVVersion, 0, 0, 1, 1);
    scrollArea_3->setWidget(scrollAreaWidgetContents_3);
    gridLayout_3->addWidget(scrollArea_3, 0, 0, 1, 1);
    m_TabWidget->addTab(m_QuilletTab, QString());

    m_UsageTab = new QWidget;
    m_UsageTab->setObjectName(QStringLiteral("m_UsageTab"));
    QSizePolicy expanding(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_UsageTab->setSizePolicy(expanding);
    gridLayout = tightGrid(m_UsageTab, "gridLayout");
    scrollArea = scrollAreaWith(m_UsageTab, "scrollArea", "scrollAreaWidgetContents",
                                &scrollAreaWidgetContents, &gridLayout_2, "gridLayout_2");
    scrollArea->setSizePolicy(QSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Expanding));
    scrollArea->setMinimumSize(315, 0);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    scrollAreaWidgetContents->setSizePolicy(expanding);
    textBrowser = make<QTextBrowser>(scrollAreaWidgetContents, "textBrowser");
    textBrowser->setEnabled(true);
    textBrowser->setSizePolicy(expanding);
    textBrowser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textBrowser->setLineWrapMode(QTextEdit::WidgetWidth);
    gridLayout_2->addWidget(textBrowser, 0, 0, 1, 1);
    scrollArea->setWidget(scrollAreaWidgetContents);
    gridLayout->addWidget(scrollArea, 0, 0, 1, 1);
    m_TabWidget->addTab(m_UsageTab, QString());

    horizontalLayout_2->addWidget(m_TabWidget);
    verticalLayout->addLayout(horizontalLayout_2);

    verticalSpacer = new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
    verticalLayout->addItem(verticalSpacer);

    horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalSpacer = new QSpacerItem(20, 13, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer);
    m_SupportPushButton = button(dialog, "m_SupportPushButton", ":/MOX/edit.svg");
    horizontalLayout->addWidget(m_SupportPushButton);
    m_OKPushButton = button(dialog, "m_OKPushButton", ":/MOX/ok.svg");
    horizontalLayout->addWidget(m_OKPushButton);
    horizontalSpacer_2 = new QSpacerItem(20, 13, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer_2);
    verticalLayout->addLayout(horizontalLayout);

    retranslateUi(dialog);
    m_TabWidget->setCurrentIndex(0);
    QMetaObject::connectSlotsByName(dialog);
}

void Ui_AboutBox::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(tr("About"));
    m_Logo->setText(QString());
    m_InformationTab->setAccessibleName(tr("Information"));
    m_InformationTab->setAccessibleDescription(tr("Information"));
    m_TabWidget->setTabText(m_TabWidget->indexOf(m_InformationTab), tr("&Information"));
    m_QuilletTab->setAccessibleName(tr("Report Viewer"));
    m_QuilletTab->setAccessibleDescription(tr("Report Viewer"));
    m_TabWidget->setTabText(m_TabWidget->indexOf(m_QuilletTab), tr("&Report Viewer"));
    m_UsageTab->setAccessibleName(tr("Usage"));
    m_UsageTab->setAccessibleDescription(tr("Usage"));
    // An empty rich-text document until the usage text is put in.
    textBrowser->setHtml(QString());
    m_TabWidget->setTabText(m_TabWidget->indexOf(m_UsageTab), tr("&Usage"));
    m_SupportPushButton->setToolTip(tr("Copy support information to clipboard"));
    m_SupportPushButton->setStatusTip(tr("Copy support information to clipboard"));
    m_SupportPushButton->setAccessibleName(tr("Copy"));
    m_SupportPushButton->setAccessibleDescription(tr("Copy support information to clipboard"));
    m_SupportPushButton->setText(tr("&Copy to clipboard"));
    m_OKPushButton->setToolTip(tr("OK"));
    m_OKPushButton->setStatusTip(tr("Close AboutBox"));
    m_OKPushButton->setAccessibleName(tr("OK"));
    m_OKPushButton->setAccessibleDescription(tr("Close AboutBox"));
    m_OKPushButton->setText(tr("&OK"));
}
