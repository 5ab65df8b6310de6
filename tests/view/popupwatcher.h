// Menus opened by a real gesture run their own event loop: the watcher
// polls for the popup while that loop runs, checks it and closes it.
#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <functional>

// Runs check on the popup of that object name once it is open, then picks
// the entry of that text (none: Escape).
class PopupWatcher : public QObject
{
public:
    PopupWatcher(const QString &name, std::function<void(QWidget *)> check,
                 const QString &pick = QString())
        : m_name(name)
        , m_check(std::move(check))
        , m_pick(pick)
    {
        connect(&m_timer, &QTimer::timeout, this, &PopupWatcher::poll);
        m_timer.start(10);
    }

    int seen = 0;

    // "text|e|c": the entry's text, enabled (e or -) and checked (c or -).
    static QStringList describe(const QMenu *menu)
    {
        QStringList entries;
        for (const QAction *action : menu->actions()) {
            if (action->isSeparator()) {
                entries << QStringLiteral("---");
                continue;
            }
            QString text = action->text();
            if (action->isCheckable())
                text += QStringLiteral("|%1%2")
                            .arg(action->isEnabled() ? QLatin1Char('e') : QLatin1Char('-'))
                            .arg(action->isChecked() ? QLatin1Char('c') : QLatin1Char('-'));
            entries << text;
        }
        return entries;
    }

private:
    void poll()
    {
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup || !popup->isVisible() || popup->objectName() != m_name)
            return;
        m_timer.stop();
        ++seen;
        const QPointer<QWidget> guard(popup);
        if (m_check)
            m_check(popup);
        auto *menu = qobject_cast<QMenu *>(popup);
        if (!guard || !menu)
            return;
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            if (!m_pick.isEmpty() && action->text() == m_pick)
                chosen = action;
        }
        if (chosen) {
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            QTest::keyClick(menu, Qt::Key_Escape);
        }
    }

    QTimer m_timer;
    QString m_name;
    std::function<void(QWidget *)> m_check;
    QString m_pick;
};
