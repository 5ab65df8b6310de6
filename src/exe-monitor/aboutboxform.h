// The about box's form: its widgets by object name, built in code. It holds
// no behaviour; AboutBox derives from it.
#pragma once

class QDialog;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpacerItem;
class QTabWidget;
class QTextBrowser;
class QVBoxLayout;
class QWidget;

class Ui_AboutBox
{
public:
    QVBoxLayout *verticalLayout = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QLabel *m_Logo = nullptr;
    QTabWidget *m_TabWidget = nullptr;
    QWidget *m_InformationTab = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr;
    QScrollArea *scrollArea_2 = nullptr;
    QWidget *scrollAreaWidgetContents_2 = nullptr;
    QGridLayout *gridLayout_4 = nullptr;
    QTextBrowser *m_MOXVersion = nullptr;
    QFrame *line = nullptr;
    QWidget *m_QuilletTab = nullptr;
    QGridLayout *gridLayout_3 = nullptr;
    QScrollArea *scrollArea_3 = nullptr;
    QWidget *scrollAreaWidgetContents_3 = nullptr;
    QGridLayout *gridLayout_5 = nullptr;
    QTextBrowser *m_PLVVersion = nullptr;
    QWidget *m_UsageTab = nullptr;
    QGridLayout *gridLayout = nullptr;
    QScrollArea *scrollArea = nullptr;
    QWidget *scrollAreaWidgetContents = nullptr;
    QGridLayout *gridLayout_2 = nullptr;
    QTextBrowser *textBrowser = nullptr;
    QSpacerItem *verticalSpacer = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QSpacerItem *horizontalSpacer = nullptr;
    QPushButton *m_SupportPushButton = nullptr;
    QPushButton *m_OKPushButton = nullptr;
    QSpacerItem *horizontalSpacer_2 = nullptr;

    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);
};

namespace Ui {
class AboutBox : public Ui_AboutBox
{};
} // namespace Ui
