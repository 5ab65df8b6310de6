#include "plgotowidget.h"

#include "plquillet.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

PLGoToWidget::PLGoToWidget(PLQuillet *parent)
    : QWidget(parent)
    , m_countLabel(new QLabel(this))
    , m_pageField(new QLineEdit(this))
{
    auto *layout = new QHBoxLayout(this);
    auto *validator = new QIntValidator(m_pageField);
    validator->setBottom(1);
    m_pageField->setValidator(validator);
    layout->addWidget(m_pageField);
    layout->addWidget(m_countLabel);
    m_pageField->setFixedWidth(QFontMetrics(font()).boundingRect(QStringLiteral("123456")).width());
    m_pageField->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
    setFocusProxy(m_pageField);
    m_pageField->setText(QStringLiteral("0"));
    m_countLabel->setText(QStringLiteral(" / 0"));
    setEnabled(false);
    connect(m_pageField, &QLineEdit::returnPressed, this, &PLGoToWidget::pageNumberEntered);
}

void PLGoToWidget::setCurrentPageNumber(int number)
{
    m_pageField->setText(QString::number(number));
}

void PLGoToWidget::setPageCount(int count)
{
    m_countLabel->setText(QStringLiteral(" / ") + QString::number(count));
}

void PLGoToWidget::pageNumberEntered()
{
    bool ok = false;
    const int number = m_pageField->text().toInt(&ok);
    if (ok)
        emit navigateToPage(number - 1);
}
