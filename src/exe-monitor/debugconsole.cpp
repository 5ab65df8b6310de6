#include "exe-monitor/debugconsole.h"

#include "common/defaultvalues.h"
#include "config/configurationhost.h"
#include "exe-monitor/monitor.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QToolButton>

namespace {

const QString searchFieldStyle = QStringLiteral("QLineEdit { border: none; }");
const QString notFoundStyle =
    QStringLiteral("QLineEdit { border: none; background-color : %1 }").arg("rgb(255,102,102)");

// Search matches stay marked while the window has no focus.
void keepHighlightWhenInactive(QPlainTextEdit *view)
{
    QPalette palette = view->palette();
    palette.setBrush(QPalette::Inactive, QPalette::Highlight,
                     palette.brush(QPalette::Active, QPalette::Highlight));
    palette.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                     palette.brush(QPalette::Active, QPalette::HighlightedText));
    view->setPalette(palette);
}

QPushButton *formButton(QWidget *parent, const char *name, const char *icon)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(QLatin1String(icon)));
    button->setIconSize(QSize(24, 24));
    button->setFlat(true);
    return button;
}

QToolButton *searchButton(QWidget *parent, const char *name, const char *icon)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setIcon(QIcon(QLatin1String(icon)));
    button->setAutoRaise(true);
    return button;
}

} // namespace

void Ui_DebugConsole::setupUi(QMainWindow *window)
{
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("DebugConsole"));
    window->resize(600, 800);
    centralwidget = new QWidget(window);
    centralwidget->setObjectName(QStringLiteral("centralwidget"));
    mainLayout = new QGridLayout(centralwidget);
    mainLayout->setObjectName(QStringLiteral("mainLayout"));
    mainLayout->setContentsMargins(9, 3, 9, 9);
    m_TabWidget = new QTabWidget(centralwidget);
    m_TabWidget->setObjectName(QStringLiteral("m_TabWidget"));
    m_GlobalTab = new QWidget();
    m_GlobalTab->setObjectName(QStringLiteral("m_GlobalTab"));
    _2 = new QHBoxLayout(m_GlobalTab);
    _2->setObjectName(QStringLiteral("_2"));
    m_GlobalTextEdit = new QPlainTextEdit(m_GlobalTab);
    m_GlobalTextEdit->setObjectName(QStringLiteral("m_GlobalTextEdit"));
    m_GlobalTextEdit->setTabChangesFocus(true);
    m_GlobalTextEdit->setUndoRedoEnabled(false);
    m_GlobalTextEdit->setReadOnly(true);
    m_GlobalTextEdit->setBackgroundVisible(false);
    _2->addWidget(m_GlobalTextEdit);
    m_TabWidget->addTab(m_GlobalTab, QString());
    mainLayout->addWidget(m_TabWidget, 0, 0, 30, 20);

    hboxLayout = new QHBoxLayout();
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    hboxLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    m_StaysOnTopCheck = new QCheckBox(centralwidget);
    m_StaysOnTopCheck->setObjectName(QStringLiteral("m_StaysOnTopCheck"));
    hboxLayout->addWidget(m_StaysOnTopCheck);
    m_AutoScrollingCheck = new QCheckBox(centralwidget);
    m_AutoScrollingCheck->setObjectName(QStringLiteral("m_AutoScrollingCheck"));
    m_AutoScrollingCheck->setChecked(true);
    hboxLayout->addWidget(m_AutoScrollingCheck);
    hboxLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_ClearPushButton = formButton(centralwidget, "m_ClearPushButton", ":/MOX/cancel.svg");
    hboxLayout->addWidget(m_ClearPushButton);
    hboxLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Minimum));
    m_ClosePushButton = formButton(centralwidget, "m_ClosePushButton", ":/MOX/ok.svg");
    m_ClosePushButton->setDefault(true);
    hboxLayout->addWidget(m_ClosePushButton);
    mainLayout->addLayout(hboxLayout, 31, 0, 1, 20);

    m_SearchBoxContainer = new QFrame(centralwidget);
    m_SearchBoxContainer->setObjectName(QStringLiteral("m_SearchBoxContainer"));
    m_SearchBoxContainer->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_SearchBoxContainer->setMinimumSize(200, 0);
    QPalette white = m_SearchBoxContainer->palette();
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        white.setBrush(group, QPalette::Base, Qt::white);
        white.setBrush(group, QPalette::Window, Qt::white);
    }
    m_SearchBoxContainer->setPalette(white);
    m_SearchBoxContainer->setLayoutDirection(Qt::RightToLeft);
    m_SearchBoxContainer->setAutoFillBackground(true);
    m_SearchBoxContainer->setFrameShape(QFrame::Box);
    m_SearchBoxContainer->setFrameShadow(QFrame::Raised);
    gridLayout = new QGridLayout(m_SearchBoxContainer);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setHorizontalSpacing(2);
    gridLayout->setVerticalSpacing(0);
    gridLayout->setContentsMargins(3, 5, 3, 5);
    m_Text = new QLineEdit(m_SearchBoxContainer);
    m_Text->setObjectName(QStringLiteral("m_Text"));
    m_Text->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_Text->setMinimumSize(145, 0);
    gridLayout->addWidget(m_Text, 0, 4, 1, 8);
    m_Previous = searchButton(m_SearchBoxContainer, "m_Previous", ":/MOX/previous.svg");
    gridLayout->addWidget(m_Previous, 0, 2);
    m_Next = searchButton(m_SearchBoxContainer, "m_Next", ":/MOX/next.svg");
    gridLayout->addWidget(m_Next, 0, 1);
    m_Close = searchButton(m_SearchBoxContainer, "m_Close", ":/MOX/cancel.svg");
    gridLayout->addWidget(m_Close, 0, 0);
    m_Line = new QFrame(m_SearchBoxContainer);
    m_Line->setObjectName(QStringLiteral("m_Line"));
    m_Line->setFrameShape(QFrame::VLine);
    m_Line->setFrameShadow(QFrame::Plain);
    gridLayout->addWidget(m_Line, 0, 3);
    mainLayout->addWidget(m_SearchBoxContainer, 0, 15, 1, 5);

    window->setCentralWidget(centralwidget);
    retranslateUi(window);
    m_TabWidget->setCurrentIndex(0);
    QMetaObject::connectSlotsByName(window);
}

void Ui_DebugConsole::retranslateUi(QMainWindow *window)
{
    const auto tr = [](const char *text) {
        return QCoreApplication::translate("DebugConsole", text);
    };
    window->setWindowTitle(tr("MainWindow"));
    m_GlobalTab->setAccessibleName(tr("Global"));
    m_GlobalTab->setAccessibleDescription(tr("Global tab"));
    m_TabWidget->setTabText(m_TabWidget->indexOf(m_GlobalTab), tr("Global"));
    m_StaysOnTopCheck->setText(tr("Stays on top"));
    m_StaysOnTopCheck->setToolTip(tr("Stays on top"));
    m_StaysOnTopCheck->setAccessibleName(tr("Stays on top"));
    m_StaysOnTopCheck->setStatusTip(tr("Stays over other windows"));
    m_StaysOnTopCheck->setAccessibleDescription(tr("Stays over other windows"));
    m_AutoScrollingCheck->setText(tr("Auto scrolling"));
    m_ClearPushButton->setText(tr("&Clear"));
    m_ClearPushButton->setToolTip(tr("Clear"));
    m_ClearPushButton->setAccessibleName(tr("Clear"));
    m_ClearPushButton->setStatusTip(tr("Clear Debug console"));
    m_ClearPushButton->setAccessibleDescription(tr("Clear Debug console"));
    m_ClosePushButton->setText(tr("&Close"));
    m_ClosePushButton->setToolTip(tr("Close"));
    m_ClosePushButton->setAccessibleName(tr("Close"));
    m_ClosePushButton->setStatusTip(tr("Close Debug Console"));
    m_ClosePushButton->setAccessibleDescription(tr("Close Debug Console"));
    m_SearchBoxContainer->setWindowTitle(tr("Form"));
    m_Close->setText(QString());
}

DebugConsole::DebugConsole(QWidget *parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    setupUi(this);
    m_TabWidget->setTabsClosable(true);
    QTabBar *bar = m_TabWidget->tabBar();
    QWidget *closeButton = bar->tabButton(0, QTabBar::RightSide);
    if (!closeButton)
        closeButton = bar->tabButton(0, QTabBar::LeftSide);
    if (closeButton)
        closeButton->setEnabled(false);
    setWindowTitle(QStringLiteral("Ostrand Desktop Client") + tr(" - Debug Console"));

    const int style = ConfigurationHost::instance()->dialogsButtonsStyle();
    if (style != 2) {
        for (QPushButton *button : {m_ClearPushButton, m_ClosePushButton}) {
            button->setFlat(false);
            if (style == 1)
                button->setIconSize(QSize(20, 20));
            else
                button->setIcon(emptyIcon());
        }
    }
    m_SearchBoxContainer->setMaximumHeight(0);
    connect(m_Close, &QToolButton::clicked, this, &DebugConsole::hideSearch);
    connect(m_Next, &QToolButton::clicked, this, &DebugConsole::searchNext);
    connect(m_Previous, &QToolButton::clicked, this, &DebugConsole::searchPrevious);
    connect(m_Text, &QLineEdit::textEdited, this, &DebugConsole::searchTextChanged);
    m_Text->installEventFilter(this);
    m_GlobalTextEdit->installEventFilter(this);
    installEventFilter(this);
    m_Text->setStyleSheet(QStringLiteral("QLineEdit { border: none }"));
    m_SearchBoxContainer->setStyleSheet(
        QStringLiteral("QFrame { background-color: %1; border: 1px solid grey; "
                       "border-radius: 3px}")
            .arg(QApplication::palette().color(QPalette::Window).name()));
    keepHighlightWhenInactive(m_GlobalTextEdit);
    m_GlobalTextEdit->setMaximumBlockCount(MaximumLines);
}

DebugConsole::~DebugConsole()
{
    m_logViews.clear();
}

QColor DebugConsole::colorOfKind(LogMessage::MessageType type)
{
    switch (int(type)) {
    case 1:
        return Qt::darkGreen;
    case 4:
        return Qt::blue;
    case 8:
        return Qt::darkRed;
    case 256:
        return QColor(147, 79, 13);
    case 512:
        return QColor(4, 86, 77);
    case 1024:
        return Qt::darkMagenta;
    case 2048:
        return QColor(105, 14, 255);
    case 4096:
        return Qt::darkGray;
    default:
        return QApplication::palette().color(QPalette::Text);
    }
}

void DebugConsole::prepareView(QPlainTextEdit *view)
{
    view->setTabChangesFocus(true);
    view->setReadOnly(true);
    view->setUndoRedoEnabled(false);
    view->setBackgroundVisible(false);
    view->setMaximumBlockCount(MaximumLines);
    view->installEventFilter(this);
    keepHighlightWhenInactive(view);
}

void DebugConsole::appendTo(QPlainTextEdit *view, const QString &line)
{
    view->appendPlainText(line);
    if (m_AutoScrollingCheck->isChecked()) {
        QTextCursor cursor = view->textCursor();
        cursor.movePosition(QTextCursor::End);
        view->setTextCursor(cursor);
        view->centerCursor();
    }
}

void DebugConsole::appendLog(LogMessage::MessageType type, const QString &message,
                             const QString &sourceIdent)
{
    appendLine(colorOfKind(type), message, sourceIdent);
}

bool DebugConsole::usesDarkPalette() const
{
    const QPalette &palette = m_GlobalTextEdit->palette();
    return palette.color(QPalette::Base).lightness() < palette.color(QPalette::Text).lightness();
}

void DebugConsole::appendLine(const QColor &color, const QString &message,
                              const QString &sourceIdent)
{
    QTextCharFormat format = m_GlobalTextEdit->currentCharFormat();
    format.setForeground(color);
    m_GlobalTextEdit->setCurrentCharFormat(format);
    const QString stamp = QDateTime::currentDateTime().toString(Qt::TextDate) + QLatin1Char(':');
    const bool named = sourceIdent != QLatin1String("-1");
    QString line = stamp;
    if (named)
        line += sourceIdent + QLatin1String(" : ");
    line += message + QLatin1Char('\n');
    appendTo(m_GlobalTextEdit, line);
    if (!named)
        return;
    QPlainTextEdit *view = logView(sourceIdent);
    view->setCurrentCharFormat(format);
    appendTo(view, stamp + message + QLatin1Char('\n'));
}

QPlainTextEdit *DebugConsole::logView(const QString &name)
{
    if (QPlainTextEdit *view = m_logViews.value(name))
        return view;
    auto *page = new QWidget;
    page->setAccessibleName(name);
    page->setAccessibleDescription(tr("%1 log").arg(name));
    auto *layout = new QHBoxLayout(page);
    const QStyle *style = page->style();
    layout->setContentsMargins(style->pixelMetric(QStyle::PM_LayoutLeftMargin),
                               style->pixelMetric(QStyle::PM_LayoutTopMargin),
                               style->pixelMetric(QStyle::PM_LayoutRightMargin),
                               style->pixelMetric(QStyle::PM_LayoutBottomMargin));
    layout->setSpacing(style->pixelMetric(QStyle::PM_LayoutHorizontalSpacing));
    auto *view = new QPlainTextEdit(page);
    prepareView(view);
    layout->addWidget(view);
    m_TabWidget->addTab(page, name);
    m_logViews.insert(name, view);
    return view;
}

void DebugConsole::on_m_StaysOnTopCheck_stateChanged(int state)
{
    setWindowFlag(Qt::WindowStaysOnTopHint, state == Qt::Checked);
    show();
}

void DebugConsole::on_m_ClearPushButton_clicked()
{
    m_GlobalTextEdit->clear();
    m_logViews.clear();
    for (int i = m_TabWidget->count() - 1; i >= 1; --i) {
        QWidget *page = m_TabWidget->widget(i);
        m_TabWidget->removeTab(i);
        delete page;
    }
}

void DebugConsole::on_m_TabWidget_tabCloseRequested(int index)
{
    if (index <= 0)
        return;
    const QString name = m_TabWidget->tabText(index);
    const auto found = m_logViews.constFind(name);
    // Only the tab that holds the log's view goes.
    if (found == m_logViews.constEnd() || m_TabWidget->widget(index) != (*found)->parentWidget())
        return;
    QWidget *page = m_TabWidget->widget(index);
    m_TabWidget->removeTab(index);
    m_logViews.erase(found);
    delete page;
}

void DebugConsole::on_m_ClosePushButton_clicked()
{
    deleteLater();
    Monitor &monitor = Monitor::instance();
    if (monitor.debugConsole() == this)
        monitor.setDebugConsole(nullptr);
}

void DebugConsole::animateSearchBox(int from, int to)
{
    auto *animation = new QPropertyAnimation(m_SearchBoxContainer, "maximumHeight", this);
    animation->setDuration(200);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void DebugConsole::showSearch()
{
    if (m_SearchBoxContainer->maximumHeight() == 0)
        animateSearchBox(0, 100);
    m_Text->selectAll();
    m_Text->setFocus();
}

void DebugConsole::hideSearch()
{
    if (m_SearchBoxContainer->maximumHeight() > 0)
        animateSearchBox(100, 0);
}

void DebugConsole::searchNext()
{
    showSearch();
    search(false, true, QString());
}

void DebugConsole::searchPrevious()
{
    showSearch();
    search(true, false, QString());
}

void DebugConsole::searchTextChanged(const QString &text)
{
    search(false, false, text);
}

void DebugConsole::search(bool backward, bool fromPosition, const QString &text)
{
    findText(backward ? QTextDocument::FindBackward : QTextDocument::FindFlags(), fromPosition,
             text);
}

void DebugConsole::findText(QTextDocument::FindFlags flags, bool fromPosition, const QString &text)
{
    m_AutoScrollingCheck->setChecked(false);
    m_Text->setStyleSheet(searchFieldStyle);
    const QString searched = text.isEmpty() ? m_Text->text() : text;
    // Views are looked up by tab text: with a log named "Global", the first
    // tab searches that log's view.
    QPlainTextEdit *view =
        m_logViews.value(m_TabWidget->tabText(m_TabWidget->currentIndex()), m_GlobalTextEdit);
    QTextCursor cursor = view->textCursor();
    if (cursor.hasSelection())
        cursor.setPosition(fromPosition ? cursor.position() : cursor.anchor());
    m_Text->setPalette(QApplication::palette(m_Text));
    QTextCursor result = cursor;
    if (!searched.isEmpty()) {
        QTextDocument *document = view->document();
        QTextCursor found = document->find(searched, cursor, flags);
        if (found.isNull()) {
            QTextCursor wrap(document);
            if (flags & QTextDocument::FindBackward)
                wrap.movePosition(QTextCursor::End);
            found = document->find(searched, wrap, flags);
        }
        if (found.isNull())
            m_Text->setStyleSheet(notFoundStyle);
        else
            result = found;
    }
    view->setTextCursor(result);
    view->ensureCursorVisible();
}

bool DebugConsole::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_F && modifiers == Qt::ControlModifier) {
        showSearch();
        return true;
    }
    if (key->key() == Qt::Key_F3 && modifiers == Qt::NoModifier) {
        searchNext();
        return true;
    }
    if (key->key() == Qt::Key_F3 && modifiers == Qt::ShiftModifier) {
        searchPrevious();
        return true;
    }
    if (watched == m_Text && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        searchNext();
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        hideSearch();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
