#include "view/statusbar.h"

#include "view/widget/wmainwindow.h"

#include <QLabel>
#include <QStatusBar>

StatusBar::StatusBar(View *, const NodePointer &, WMainWindow *mainWindow, bool sizeGrip,
                     bool shown)
{
    if (!mainWindow)
        return;
    m_bar = mainWindow->statusBar();
    m_bar->setSizeGripEnabled(sizeGrip);
    m_messageLabel = new QLabel(m_bar);
    m_bar->addWidget(m_messageLabel, 1);
    m_errorLabel = new QLabel(m_bar);
    m_bar->addWidget(m_errorLabel, 1);
    if (!shown) {
        m_bar->hide();
        mainWindow->setHasStatusBar(false);
    }
}

void StatusBar::updateMessageLabel(const NodePointer &message, Label label)
{
    QLabel *target = label == ErrorLabel ? m_errorLabel.data() : m_messageLabel.data();
    if (target && message)
        target->setText(message->getText());
}

void StatusBar::showErrorMessage(const QString &text)
{
    if (m_errorLabel)
        m_errorLabel->setText(text);
}

// The comment and insert-mode labels come with the field controllers.
void StatusBar::setComment(const QString &) {}

void StatusBar::setInsertLabelEnabled(bool) {}
