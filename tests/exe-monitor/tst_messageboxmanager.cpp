// Message boxes queued from any thread are shown one at a time, non-modal, and
// their answers reach receivers that still exist; the answerer replaces the
// user in tests.
#include "exe-monitor/messageboxmanager.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QThread>
#include <QtTest>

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
    void queuedBoxesAreShownOneAtATime();
    void answererReplacesTheUser();
    void goneReceiverGetsNothing();
    void enqueueFromAnotherThread();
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

} // namespace

void TestMessageBoxManager::queuedBoxesAreShownOneAtATime()
{
    MessageBoxManager *manager = MessageBoxManager::instance();
    Receiver receiver;
    const int first = manager->enqueue(QStringLiteral("One"), QStringLiteral("first"), nullptr,
                                       QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel,
                                       QMessageBox::Ok, &receiver);
    const int second = manager->enqueue(QStringLiteral("Two"), QStringLiteral("second"), nullptr,
                                        QMessageBox::Critical, QMessageBox::Yes | QMessageBox::No,
                                        QMessageBox::No, &receiver);
    QVERIFY(second > first);
    QTRY_COMPARE(openBoxes().size(), 1);
    QMessageBox *box = openBoxes().first();
    QCOMPARE(box->windowTitle(), QStringLiteral("One"));
    QCOMPARE(box->text(), QStringLiteral("first"));
    QCOMPARE(box->icon(), QMessageBox::Warning);
    QVERIFY(!box->isModal());
    box->button(QMessageBox::Cancel)->click();
    QTRY_COMPARE(receiver.answers.size(), 1);
    QCOMPARE(receiver.answers.first(), qMakePair(first, QMessageBox::Cancel));

    QTRY_COMPARE(openBoxes().size(), 1);
    box = openBoxes().first();
    QCOMPARE(box->windowTitle(), QStringLiteral("Two"));
    QCOMPARE(static_cast<QAbstractButton *>(box->defaultButton()), box->button(QMessageBox::No));
    box->button(QMessageBox::Yes)->click();
    QTRY_COMPARE(receiver.answers.size(), 2);
    QCOMPARE(receiver.answers.last(), qMakePair(second, QMessageBox::Yes));
    QTRY_VERIFY(openBoxes().isEmpty());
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

QTEST_MAIN(TestMessageBoxManager)
#include "tst_messageboxmanager.moc"
