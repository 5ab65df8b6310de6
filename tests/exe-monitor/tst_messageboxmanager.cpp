// Message boxes: queued ones shown one per tick in their own loops, nested
// when queued while one is open; the keeper that ends a box with its parent;
// names, ids and results; the answerer that replaces the user.
#include "../common/isolatedhome.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/monitor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <QtTest>
#include <algorithm>
#include <functional>

class Receiver : public QObject
{
    Q_OBJECT
public slots:
    void on_MessageBoxManager_executed(int id, QMessageBox::StandardButton button)
    {
        answers.append({id, button});
    }

public:
    QList<QPair<int, QMessageBox::StandardButton>> answers;
};

class TestMessageBoxManager : public QObject
{
    Q_OBJECT

private slots:
    void queuedBoxesInOrder();
    void boxQueuedWhileOpenComesOnTop();
    void autoClose_data();
    void autoClose();
    void parentDestroyedEndsTheBox();
    void nullParentIsTheMonitorsParent();
    void everyReceiverHearsEveryResult();
    void answererReplacesTheUser();
    void goneReceiverGetsNothing();
    void enqueueFromAnotherThread();
    void floodOfBoxesStaysBounded();
    void execBeyondTheBoundIsNotShown();
    // Last: no box is shown after it.
    void closeAllEndsEveryBox();
};

namespace {

QList<QMessageBox *> openBoxes()
{
    QList<QMessageBox *> boxes;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            boxes.append(box);
    return boxes;
}

// Acts on the box open on a parent from inside the box's own loop, as the
// user would; the title picks the box when several are open.
void whenBoxOpen(QWidget *parent, const QString &title, std::function<void(QMessageBox *)> action)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [=] {
        QMessageBox *box = MessageBoxManager::instance()->boxFor(parent);
        if (!box || !box->isVisible() || box->windowTitle() != title)
            return;
        timer->stop();
        timer->deleteLater();
        action(box);
    });
    timer->start();
}

void click(QMessageBox *box, QMessageBox::StandardButton button)
{
    box->button(button)->click();
}

} // namespace

void TestMessageBoxManager::queuedBoxesInOrder()
{
    MessageBoxManager *manager = MessageBoxManager::instance();
    QWidget parent;
    parent.setObjectName(QStringLiteral("w"));
    Receiver receiver;
    const int first = manager->enqueue(QStringLiteral("One"), QStringLiteral("first"), &parent,
                                       QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No,
                                       QMessageBox::NoButton, &receiver);
    const int second = manager->enqueue(QStringLiteral("Two"), QStringLiteral("second"), &parent,
                                        QMessageBox::Critical, QMessageBox::Yes | QMessageBox::No,
                                        QMessageBox::No, &receiver);
    QCOMPARE(second, first + 1);

    QStringList names;
    whenBoxOpen(&parent, QStringLiteral("One"), [&](QMessageBox *box) {
        QCOMPARE(box->text(), QStringLiteral("first"));
        QCOMPARE(box->icon(), QMessageBox::Warning);
        // The client's own message box, as the test tools list it.
        QCOMPARE(box->metaObject()->className(), "WMessageBox");
        QCOMPARE(box->property("caption").toString(), QStringLiteral("One"));
        QVERIFY(box->isModal());
        QVERIFY(box->windowFlags() & Qt::WindowStaysOnTopHint);
        names.append(box->objectName());
        for (QPushButton *button : box->findChildren<QPushButton *>())
            names.append(button->objectName());
        click(box, QMessageBox::No);
    });
    whenBoxOpen(&parent, QStringLiteral("Two"), [&](QMessageBox *box) {
        QCOMPARE(static_cast<QAbstractButton *>(box->defaultButton()),
                 box->button(QMessageBox::No));
        click(box, QMessageBox::Yes);
    });
    QTRY_COMPARE(receiver.answers.size(), 2);
    QCOMPARE(receiver.answers.at(0), qMakePair(first, QMessageBox::No));
    QCOMPARE(receiver.answers.at(1), qMakePair(second, QMessageBox::Yes));
    QCOMPARE(names, (QStringList{"w_MessageBox", "w_MessageBox_button0", "w_MessageBox_button1"}));
    QCOMPARE(manager->boxFor(&parent), nullptr);
}

void TestMessageBoxManager::boxQueuedWhileOpenComesOnTop()
{
    MessageBoxManager *manager = MessageBoxManager::instance();
    QWidget parent;
    Receiver receiver;
    int upper = 0;
    QPointer<QMessageBox> lowerBox;
    bool lowerOpenUnderUpper = false;
    const int lower =
        manager->enqueue(QStringLiteral("Lower"), QString(), &parent, QMessageBox::Warning,
                         QMessageBox::Ok, QMessageBox::NoButton, &receiver);
    whenBoxOpen(&parent, QStringLiteral("Lower"), [&](QMessageBox *box) {
        lowerBox = box;
        upper = manager->enqueue(QStringLiteral("Upper"), QString(), &parent, QMessageBox::Warning,
                                 QMessageBox::Ok, QMessageBox::NoButton, &receiver);
        whenBoxOpen(&parent, QStringLiteral("Upper"), [&](QMessageBox *top) {
            lowerOpenUnderUpper = lowerBox && lowerBox->isVisible() && top != lowerBox;
            click(top, QMessageBox::Ok);
            // Back to the lower box once the upper one has closed.
            whenBoxOpen(&parent, QStringLiteral("Lower"),
                        [](QMessageBox *again) { click(again, QMessageBox::Ok); });
        });
    });
    QTRY_COMPARE(receiver.answers.size(), 2);
    QVERIFY(lowerOpenUnderUpper);
    QCOMPARE(receiver.answers.at(0).first, upper);
    QCOMPARE(receiver.answers.at(1).first, lower);
}

void TestMessageBoxManager::autoClose_data()
{
    QTest::addColumn<int>("autoCloseMsec");
    QTest::addColumn<int>("result");
    QTest::newRow("never (-1)") << -1 << int(QMessageBox::Ok);
    QTest::newRow("never (0)") << 0 << int(QMessageBox::Ok);
    QTest::newRow("after 50 ms") << 50 << int(MessageBoxManager::Closed);
}

void TestMessageBoxManager::autoClose()
{
    QFETCH(int, autoCloseMsec);
    QFETCH(int, result);
    QWidget parent;
    // The user answers after a while, unless the box has closed by then.
    whenBoxOpen(&parent, QStringLiteral("T"), [](QMessageBox *box) {
        QTimer::singleShot(400, box, [box] { click(box, QMessageBox::Ok); });
    });
    QCOMPARE(int(MessageBoxManager::instance()->exec(QStringLiteral("T"), QString(), &parent,
                                                     QMessageBox::Information, QMessageBox::Ok,
                                                     QMessageBox::NoButton, autoCloseMsec)),
             result);
}

void TestMessageBoxManager::parentDestroyedEndsTheBox()
{
    MessageBoxManager *manager = MessageBoxManager::instance();
    auto *parent = new QWidget;
    whenBoxOpen(parent, QStringLiteral("T"), [&parent](QMessageBox *) { delete parent; });
    QCOMPARE(int(manager->exec(QStringLiteral("T"), QString(), parent, QMessageBox::Warning,
                               QMessageBox::Ok, QMessageBox::NoButton)),
             int(MessageBoxManager::ParentDestroyed));

    // Queued: the receiver hears -1.
    parent = new QWidget;
    Receiver receiver;
    const int id = manager->enqueue(QStringLiteral("Q"), QString(), parent, QMessageBox::Warning,
                                    QMessageBox::Ok, QMessageBox::NoButton, &receiver);
    whenBoxOpen(parent, QStringLiteral("Q"), [&parent](QMessageBox *) { delete parent; });
    QTRY_COMPARE(receiver.answers.size(), 1);
    QCOMPARE(receiver.answers.first(),
             qMakePair(id, QMessageBox::StandardButton(MessageBoxManager::ParentDestroyed)));
    // Nothing of the ended box stays on screen.
    QTRY_VERIFY(openBoxes().isEmpty());
}

void TestMessageBoxManager::nullParentIsTheMonitorsParent()
{
    QWidget *fallback = Monitor::instance().currentParentWidget();
    QString name;
    whenBoxOpen(fallback, QStringLiteral("T"), [&name](QMessageBox *box) {
        name = box->objectName();
        click(box, QMessageBox::Ok);
    });
    QCOMPARE(MessageBoxManager::instance()->exec(QStringLiteral("T"), QString(), nullptr,
                                                 QMessageBox::Warning, QMessageBox::Ok,
                                                 QMessageBox::NoButton),
             QMessageBox::Ok);
    QCOMPARE(name, QStringLiteral("MonitorDefaultParent_MessageBox"));
    QCOMPARE(MessageBoxManager::instance()->boxFor(fallback), nullptr);
}

void TestMessageBoxManager::everyReceiverHearsEveryResult()
{
    MessageBoxManager *manager = MessageBoxManager::instance();
    manager->setAnswerer([](const MessageBoxManager::Request &) { return QMessageBox::Ok; });
    Receiver a, b;
    const int first =
        manager->enqueue(QStringLiteral("A"), QString(), nullptr, QMessageBox::Warning,
                         QMessageBox::Ok, QMessageBox::NoButton, &a);
    const int second =
        manager->enqueue(QStringLiteral("B"), QString(), nullptr, QMessageBox::Warning,
                         QMessageBox::Ok, QMessageBox::NoButton, &b);
    // One signal for all: each receiver keeps to its own id.
    QTRY_COMPARE(b.answers.size(), 2);
    manager->setAnswerer({});
    const QList<QPair<int, QMessageBox::StandardButton>> both{{first, QMessageBox::Ok},
                                                              {second, QMessageBox::Ok}};
    QCOMPARE(a.answers, both);
    QCOMPARE(b.answers, both);
}

void TestMessageBoxManager::answererReplacesTheUser()
{
    MessageBoxManager *manager = MessageBoxManager::instance();
    QList<MessageBoxManager::Request> seen;
    manager->setAnswerer([&seen](const MessageBoxManager::Request &r) {
        seen.append(r);
        return r.modal ? QMessageBox::Ignore : QMessageBox::Ok;
    });
    QCOMPARE(manager->exec(QStringLiteral("Error"), QStringLiteral("question"), nullptr,
                           QMessageBox::Warning, QMessageBox::Abort | QMessageBox::Ignore,
                           QMessageBox::Abort),
             QMessageBox::Ignore);
    Receiver receiver;
    const int id =
        manager->enqueue(QStringLiteral("T"), QStringLiteral("note"), nullptr, QMessageBox::Warning,
                         QMessageBox::Ok, QMessageBox::Ok, &receiver);
    QTRY_COMPARE(receiver.answers.size(), 1);
    QCOMPARE(receiver.answers.first(), qMakePair(id, QMessageBox::Ok));
    manager->setAnswerer({});
    QCOMPARE(seen.size(), 2);
    QVERIFY(seen.at(0).modal);
    QCOMPARE(seen.at(0).defaultButton, QMessageBox::Abort);
    QVERIFY(!seen.at(1).modal);
    QVERIFY(openBoxes().isEmpty());
}

void TestMessageBoxManager::goneReceiverGetsNothing()
{
    MessageBoxManager *manager = MessageBoxManager::instance();
    int answered = 0;
    manager->setAnswerer([&answered](const MessageBoxManager::Request &) {
        ++answered;
        return QMessageBox::Ok;
    });
    auto *receiver = new Receiver;
    manager->enqueue(QStringLiteral("T"), QStringLiteral("x"), nullptr, QMessageBox::Warning,
                     QMessageBox::Ok, QMessageBox::Ok, receiver);
    delete receiver; // before the box comes up
    QTRY_COMPARE(answered, 1);
    manager->setAnswerer({});
}

void TestMessageBoxManager::enqueueFromAnotherThread()
{
    MessageBoxManager *manager = MessageBoxManager::instance();
    QList<QThread *> seenOn;
    manager->setAnswerer([&seenOn](const MessageBoxManager::Request &) {
        seenOn.append(QThread::currentThread());
        return QMessageBox::Ok;
    });
    Receiver receiver;
    QThread *worker = QThread::create([&] {
        manager->enqueue(QStringLiteral("T"), QStringLiteral("from a worker"), nullptr,
                         QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok, &receiver);
    });
    worker->start();
    QVERIFY(worker->wait(5000));
    delete worker;
    QTRY_COMPARE(receiver.answers.size(), 1);
    QCOMPARE(seenOn, QList<QThread *>{QThread::currentThread()});
    manager->setAnswerer({});
}

// Every box runs a loop inside the loop of the box below it, and a box queued
// while one is open comes on top: a flood of boxes (a hostile runtime's
// connections, each ending with one) must not stack without end. A few are
// open at once, the rest wait, and those like an open one are folded into it
// with a count.
void TestMessageBoxManager::floodOfBoxesStaysBounded()
{
    MessageBoxManager *manager = MessageBoxManager::instance();
    QWidget parent;
    Receiver receiver;
    const QString repeated = QStringLiteral("The runtime system closed the connection.");
    constexpr int arrivals = 40;
    QList<int> ids;
    // One box every few milliseconds, while the first ones are open.
    QTimer arriving;
    arriving.setInterval(2);
    connect(&arriving, &QTimer::timeout, [&] {
        const int i = int(ids.size());
        const bool same = i % 2 == 0;
        ids << manager->enqueue(same ? QStringLiteral("Same") : QStringLiteral("Other %1").arg(i),
                                same ? repeated : QStringLiteral("text %1").arg(i), &parent,
                                QMessageBox::Warning, QMessageBox::Ok, QMessageBox::NoButton,
                                &receiver);
        if (ids.size() == arrivals)
            arriving.stop();
    });

    // The user, from inside the boxes' loops: once all have come and the
    // boxes stand still, the top one is answered, and so on.
    const int shown = 1 + arrivals / 2;
    int mostOpen = 0;
    int mostNested = 0;
    QString folded;
    int closed = 0;
    QTimer user;
    user.setInterval(5);
    connect(&user, &QTimer::timeout, [&] {
        const QList<QMessageBox *> open = openBoxes();
        mostOpen = std::max(mostOpen, int(open.size()));
        mostNested = std::max(mostNested, int(QThread::currentThread()->loopLevel()));
        for (QMessageBox *box : open)
            if (box->text() == repeated)
                folded = box->informativeText();
        auto *top = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!top || ids.size() < arrivals ||
            open.size() < std::min(MessageBoxManager::MaxOpenQueuedBoxes, shown - closed))
            return;
        ++closed;
        click(top, QMessageBox::Ok);
    });
    arriving.start();
    user.start();
    QTRY_COMPARE_WITH_TIMEOUT(receiver.answers.size(), arrivals, 30000);
    user.stop();
    QCOMPARE(mostOpen, MessageBoxManager::MaxOpenQueuedBoxes);
    QVERIFY2(mostNested <= MessageBoxManager::MaxOpenQueuedBoxes,
             qPrintable(QString::number(mostNested)));
    QCOMPARE(folded, QStringLiteral("This message came %1 times.").arg(arrivals / 2));
    // The folded ones got the answer of the box they were folded into;
    // every request was answered once.
    QList<int> answered;
    for (const auto &answer : std::as_const(receiver.answers)) {
        answered << answer.first;
        QCOMPARE(answer.second, QMessageBox::Ok);
    }
    std::sort(answered.begin(), answered.end());
    QCOMPARE(answered, ids);
    QCOMPARE(closed, shown);
    QTRY_VERIFY(openBoxes().isEmpty());
}

// Modal boxes nest as well (a question asked while handling a runtime's
// hello, say): beyond the bound one is not shown and answers NotShown.
void TestMessageBoxManager::execBeyondTheBoundIsNotShown()
{
    MessageBoxManager *manager = MessageBoxManager::instance();
    QWidget parent;
    QList<int> results;
    std::function<void()> openOneMore = [&] {
        QTimer::singleShot(0, [&] {
            if (results.isEmpty() && manager->openBoxCount() < MessageBoxManager::MaxOpenBoxes)
                openOneMore();
            const int result =
                manager->exec(QStringLiteral("Nested"), QString(), &parent, QMessageBox::Question,
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            results << result;
            // Back in the box below: answer it too.
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                QTimer::singleShot(0, box, [box] { click(box, QMessageBox::Yes); });
        });
    };
    openOneMore();
    QTRY_COMPARE(results.size(), MessageBoxManager::MaxOpenBoxes + 1);
    QCOMPARE(results.first(), int(MessageBoxManager::NotShown));
    for (int i = 1; i < results.size(); ++i)
        QCOMPARE(results.at(i), int(QMessageBox::Yes));
    QTRY_VERIFY(openBoxes().isEmpty());
    QCOMPARE(manager->openBoxCount(), 0);
}

// The program ends: open boxes end with NotShown, queued ones are dropped,
// and nothing is shown any more.
void TestMessageBoxManager::closeAllEndsEveryBox()
{
    MessageBoxManager *manager = MessageBoxManager::instance();
    QWidget first, others, modal;
    Receiver receiver;
    const int queued =
        manager->enqueue(QStringLiteral("Queued"), QString(), &first, QMessageBox::Warning,
                         QMessageBox::Ok, QMessageBox::NoButton, &receiver);
    QList<int> waiting;
    for (int i = 0; i < 5; ++i)
        waiting << manager->enqueue(QStringLiteral("Waiting %1").arg(i), QString(), &others,
                                    QMessageBox::Warning, QMessageBox::Ok, QMessageBox::NoButton,
                                    &receiver);
    int execResult = 0;
    whenBoxOpen(&first, QStringLiteral("Queued"), [&](QMessageBox *) {
        whenBoxOpen(&modal, QStringLiteral("Modal"), [&](QMessageBox *) {
            QTimer::singleShot(0, [manager] { manager->closeAll(); });
        });
        execResult = manager->exec(QStringLiteral("Modal"), QString(), &modal, QMessageBox::Warning,
                                   QMessageBox::Ok, QMessageBox::NoButton);
    });
    QTRY_VERIFY(openBoxes().isEmpty() && execResult != 0);
    QCOMPARE(execResult, int(MessageBoxManager::NotShown));
    // The open ones ended unanswered; the ones still waiting are dropped.
    QVERIFY(!receiver.answers.isEmpty());
    QVERIFY(receiver.answers.size() <= MessageBoxManager::MaxOpenQueuedBoxes);
    QVERIFY(std::any_of(receiver.answers.cbegin(), receiver.answers.cend(),
                        [queued](const auto &answer) { return answer.first == queued; }));
    for (const auto &answer : std::as_const(receiver.answers)) {
        QCOMPARE(int(answer.second), int(MessageBoxManager::NotShown));
        QVERIFY(!waiting.mid(MessageBoxManager::MaxOpenQueuedBoxes - 1).contains(answer.first));
    }
    const qsizetype answered = receiver.answers.size();

    QCOMPARE(int(manager->exec(QStringLiteral("After"), QString(), &first, QMessageBox::Warning,
                               QMessageBox::Ok, QMessageBox::NoButton)),
             int(MessageBoxManager::NotShown));
    manager->enqueue(QStringLiteral("After"), QString(), &first, QMessageBox::Warning,
                     QMessageBox::Ok, QMessageBox::NoButton, &receiver);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY(openBoxes().isEmpty());
    QCOMPARE(receiver.answers.size(), answered);
}

MOX_ISOLATED_TEST_MAIN(TestMessageBoxManager, QApplication)
#include "tst_messageboxmanager.moc"
