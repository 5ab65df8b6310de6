#include "common/livepointer.h"

#include "isolatedhome.h"

#include <QMenu>
#include <QtTest>

namespace {

// Reads the pointer from a filter and a destroyed handler, the way the tree's
// nodes do, while the menu it points to is deleted.
class Reader : public QObject
{
public:
    explicit Reader(QMenu *menu)
        : pointer(menu)
    {
        menu->installEventFilter(this);
        connect(menu, &QObject::destroyed, this, [this](QObject *gone) {
            destroyedSeen = pointer.data();
            destroyedObject = pointer.object();
            destroyedMatches = gone == pointer.object();
        });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == pointer.object() && event->type() == QEvent::Hide) {
            hideSeen = pointer.data();
            hideObject = pointer.object();
        }
        return false;
    }

    LivePointer<QMenu> pointer;
    QMenu *hideSeen = reinterpret_cast<QMenu *>(1);
    QObject *hideObject = nullptr;
    QMenu *destroyedSeen = reinterpret_cast<QMenu *>(1);
    QObject *destroyedObject = nullptr;
    bool destroyedMatches = false;
};

} // namespace

class TestLivePointer : public QObject
{
    Q_OBJECT

private slots:
    void followsTheObject();
    void isNullWhileTheObjectIsDestroyed();
};

void TestLivePointer::followsTheObject()
{
    LivePointer<QMenu> empty;
    QVERIFY(empty.isNull());
    QVERIFY(!empty.object());

    auto *menu = new QMenu;
    LivePointer<QMenu> pointer(menu);
    QCOMPARE(pointer.data(), menu);
    QCOMPARE(static_cast<QMenu *>(pointer), menu);
    QCOMPARE(pointer.object(), static_cast<QObject *>(menu));
    QCOMPARE(pointer->title(), QString());
    delete menu;
    QVERIFY(pointer.isNull());
    QVERIFY(!pointer.object());

    // A pointer to an object of another class reads as null.
    QObject plain;
    LivePointer<QMenu> other;
    other = reinterpret_cast<QMenu *>(&plain);
    QVERIFY(other.isNull());
    QCOMPARE(other.object(), &plain);
    other.clear();
    QVERIFY(!other.object());
}

// Once ~QMenu has run the object is only a QWidget: a filter and a destroyed
// handler still see its address, but never a QMenu (a cast there is undefined).
void TestLivePointer::isNullWhileTheObjectIsDestroyed()
{
    auto *menu = new QMenu;
    menu->addAction(QStringLiteral("one"));
    menu->show();
    QVERIFY(menu->isVisible());
    Reader reader(menu);
    delete menu;
    QCOMPARE(reader.hideObject, static_cast<QObject *>(menu));
    QCOMPARE(reader.hideSeen, nullptr);
    QCOMPARE(reader.destroyedObject, static_cast<QObject *>(menu));
    QVERIFY(reader.destroyedMatches);
    QCOMPARE(reader.destroyedSeen, nullptr);
    QVERIFY(reader.pointer.isNull());
}

MOX_ISOLATED_TEST_MAIN(TestLivePointer, QApplication)
#include "tst_livepointer.moc"
