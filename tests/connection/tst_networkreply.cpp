// The reply interface of the HTTP back end, over a live reply from the
// application-server stand-in and over content of its own.
#include "../common/isolatedhome.h"
#include "appserver.h"
#include "connection/inetworkreply.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>
#include <memory>

// Puts the same questions about headers, cookies, address and body to two implementations of one
// reply interface: QtNetworkReply, which wraps a finished QNetworkReply, and CustomNetworkReply,
// which holds what its caller sets. They differ in the body, which can be read once from the live
// reply but again and again from own content. The last test sends a CustomNetworkReply through a
// QVariant and expects its data to survive.
class tst_NetworkReply : public QObject
{
    Q_OBJECT
private slots:
    void liveReply();
    void ownContent();
    void travelsInVariants();
};

void tst_NetworkReply::liveReply()
{
    AppServer server;
    AppServer::Rule rule;
    rule.method = "GET";
    rule.pathContains = "/headers";
    rule.response.headers = {{"X-Two", "a, b"}, {"X-One", "a,b"}, {"Set-Cookie", "sid=42; Path=/"}};
    rule.response.body = "the body";
    server.addRule(rule);
    QVERIFY(server.listen());
    QNetworkAccessManager manager;
    // Keeps a proxy configured on the machine from taking the request to the local server.
    manager.setProxy(QNetworkProxy::NoProxy);
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/headers").arg(server.port()));
    std::unique_ptr<QNetworkReply> live(manager.get(QNetworkRequest(url)));
    QSignalSpy finished(live.get(), &QNetworkReply::finished);
    // Headers and body are complete only after this wait. The spy is set up before the event loop
    // runs, so the signal cannot be missed.
    QVERIFY(finished.wait(10000));

    // The wrapper is given a plain pointer. Declared after the owner of the live reply, it is
    // destroyed before it.
    QtNetworkReply reply(live.get());
    QVERIFY(reply.hasRawHeader(QStringLiteral("X-Two")));
    QCOMPARE(reply.rawHeaderValues(QStringLiteral("X-Two")), (QList<QByteArray>{"a", "b"}));
    // A comma alone does not split.
    QCOMPARE(reply.rawHeaderValues(QStringLiteral("X-One")), QList<QByteArray>{"a,b"});
    QVERIFY(!reply.hasRawHeader(QStringLiteral("X-None")));
    QCOMPARE(reply.rawHeader("X-None"), QByteArray());
    // A missing header gives a list with one empty value, not an empty list, so only
    // hasRawHeader() tells a missing header from an empty one.
    QCOMPARE(reply.rawHeaderValues(QStringLiteral("X-None")), QList<QByteArray>{QByteArray()});
    const QMultiMap<QString, QByteArray> all = reply.allRawHeaders();
    // The map holds one entry for each split value: "a, b" counts as two, "a,b" as one.
    QCOMPARE(all.values(QStringLiteral("X-Two")).size(), 2);
    QCOMPARE(all.values(QStringLiteral("X-One")).size(), 1);
    QVERIFY(reply.hasCookies());
    QCOMPARE(reply.cookies().value(0).name(), QByteArray("sid"));
    QCOMPARE(reply.host(), QStringLiteral("127.0.0.1"));
    QCOMPARE(reply.hostAddress(), QStringLiteral("127.0.0.1"));
    QCOMPARE(reply.port(), int(server.port()));
    QCOMPARE(reply.url(), url);
    QCOMPARE(reply.requestUrl(), QUrl());
    QCOMPARE(reply.bytesAvailable(), qint64(8));
    // The live body is consumed.
    QCOMPARE(reply.readAll(), QByteArray("the body"));
    QCOMPARE(reply.readAll(), QByteArray());
}

void tst_NetworkReply::ownContent()
{
    CustomNetworkReply reply;
    reply.addRawHeader(QStringLiteral("X-Kelmar-Id"), "first");
    reply.addRawHeader(QStringLiteral("X-Kelmar-Id"), "second");
    reply.setBody("body");
    reply.setUrl(QUrl(QStringLiteral("http://server.example/ua/r/demo")));
    QVERIFY(reply.hasRawHeader(QStringLiteral("X-Kelmar-Id")));
    // A second header of the same name does not replace the first: both are kept, newest first,
    // and a single read returns the newest.
    QCOMPARE(reply.rawHeader("X-Kelmar-Id"), QByteArray("second"));
    QCOMPARE(reply.rawHeader(QStringLiteral("X-Kelmar-Id")), QByteArray("second"));
    QCOMPARE(reply.rawHeaderValues(QStringLiteral("X-Kelmar-Id")),
             (QList<QByteArray>{"second", "first"}));
    QCOMPARE(reply.rawHeader("X-None"), QByteArray());
    QVERIFY(!reply.hasCookies());
    QCOMPARE(reply.bytesAvailable(), qint64(4));
    QCOMPARE(reply.readAll(), QByteArray("body"));
    // Reading does not use up the stored body.
    QCOMPARE(reply.readAll(), QByteArray("body"));
    QCOMPARE(reply.host(), QStringLiteral("server.example"));
    // The address names no port, and QUrl reports that as -1.
    QCOMPARE(reply.port(), -1);
    QCOMPARE(reply.flag(), quint8(1));
}

void tst_NetworkReply::travelsInVariants()
{
    CustomNetworkReply::registerMetaType();
    // The type can also be found by its name after registration.
    QCOMPARE(QMetaType::fromName("CustomNetworkReply"), QMetaType::fromType<CustomNetworkReply>());
    CustomNetworkReply reply;
    reply.addRawHeader(QStringLiteral("X-Kelmar-NewTask"), "7");
    reply.setHostAddress(QStringLiteral("10.0.0.1"));
    const QVariant carried = QVariant::fromValue(reply);
    CustomNetworkReply copy = carried.value<CustomNetworkReply>();
    QCOMPARE(copy.rawHeader("X-Kelmar-NewTask"), QByteArray("7"));
    QCOMPARE(copy.hostAddress(), QStringLiteral("10.0.0.1"));
}

MOX_TEST_MAIN(tst_NetworkReply)
#include "tst_networkreply.moc"
