// What the table and tree drag session tests share: the runtime's events
// read in order, answers sent back, and Qt's drag loop put back after each
// case.
#pragma once

#include "../../common/waituntil.h"
#include "../standinsession.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivateitemview.h"
#include "view/widget/wtabledrag.h"

#include <QObject>
#include <QStringList>
#include <QtTest>

class DragSessionTest : public QObject
{
protected:
    void resetCase()
    {
        m_seen = 0;
        m_order = 1;
        m_table = nullptr;
        m_qtDragLoop = TableDrag::dragLoop();
    }
    void restoreDragLoop() { TableDrag::dragLoop() = m_qtDragLoop; }

    QString nextEvent(RuntimePeer &peer, const QByteArray &answer = QByteArray())
    {
        return nextEventMessage(peer, m_seen, m_order, answer);
    }

    // The next event holding text, or the events seen instead.
    QString eventContaining(RuntimePeer &peer, const QString &text,
                            const QByteArray &answer = QByteArray())
    {
        QStringList seen;
        for (int i = 0; i < 6; ++i) {
            const QString event = nextEvent(peer, answer);
            if (event.contains(text))
                return event;
            seen << event;
            if (event == QLatin1String("(nothing)"))
                break;
        }
        return seen.join(QLatin1String(" | "));
    }

    // No event came after the last one read.
    bool quiet(RuntimePeer &peer)
    {
        QTest::qWait(100);
        for (qsizetype i = m_seen; i < peer.received().size(); ++i) {
            if (peer.received().at(i).data.startsWith("event _om")) {
                qWarning("unexpected: %s", peer.received().at(i).data.constData());
                return false;
            }
        }
        return true;
    }

    void answer(RuntimePeer &peer, const QByteArray &orders)
    {
        peer.send("om " + QByteArray::number(++m_order) + " {" + orders + "}\n");
    }

    // Waits until the table applied the runtime's last answer.
    bool answerApplied()
    {
        auto *own = m_table ? dynamic_cast<TablePrivateItemView *>(m_table->strategy()) : nullptr;
        return own &&
               waitUntil([own] { return !own->testViewFlag(TablePrivateItemView::answerPending); },
                         5000);
    }

    StandInSession m_session;
    TableDrag::DragLoop m_qtDragLoop;
    NTable *m_table = nullptr;
    qsizetype m_seen = 0;
    int m_order = 1;
};
