// A runtime's first line through the AUI front end's handshake, then the rest
// of the input as the connection's next bytes: through the framing plug-in
// that the handshake chose, or line by line when it chose none.
//
// The first byte sets the scene: bit 0 debug mode, bit 1 Omnivue, bit 2 through
// the application server, bit 3 the key check refuses, bit 4 the version
// question is answered Ignore (else Abort), bit 5 log replay, bits 6-7 the
// pattern of reads.
#include "connection/connectionbackendthreadprivate.h"
#include "controller/auimessageparser.h"
#include "moxsupport.h"
#include "sessionfixture.h"
#include "view/core/view.h"

#include <QPointer>

namespace {

// The worker-side object that the front end's plug-in is installed in.
class StandInPrivate : public ConnectionBackEndThreadPrivate
{
public:
    StandInPrivate()
        : ConnectionBackEndThreadPrivate(nullptr)
    {}
    void start() override {}
    void writeToPeer(const QByteArray &, int) override {}
    void helloMessageParsed() override {}
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::ensureApplication();
    fuzz::installBoxAnswerer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return -1;
    const quint8 scene = data[0];
    const QByteArray bytes = fuzz::bytesOf(data + 1, size - 1);
    if (fuzz::nestedTooDeep(bytes))
        return -1;
    const qsizetype lineFeed = bytes.indexOf('\n');
    const QByteArray hello = lineFeed < 0 ? bytes : bytes.left(lineFeed + 1);
    const QByteArray rest = bytes.mid(hello.size());
    // The connection never hands over an empty hello.
    if (hello.isEmpty())
        return -1;
    fuzz::boxAnswer() = scene & 0x10 ? QMessageBox::Ignore : QMessageBox::Abort;
    RecordingHost host;
    host.debugMode = scene & 0x01;
    {
        Session session(scene & 0x02, scene & 0x04);
        session.backEnd->allow = !(scene & 0x08);
        session.frontEnd->setLogReplay(scene & 0x20);
        // The connection hands the hello over as Latin-1 text.
        session.frontEnd->processHello(QString::fromLatin1(hello));

        StandInPrivate worker;
        const QPointer<CFEAui> frontEnd = session.frontEnd;
        if (frontEnd && !rest.isEmpty()) {
            frontEnd->createPlugin(&worker);
            QObject::connect(&worker, &ConnectionBackEndThreadPrivate::dataRead, frontEnd,
                             &ConnectionFrontEnd::onIncomingData);
            const QByteArray stream = worker.plugin() ? fuzz::boundedFrames(rest) : rest;
            for (const QByteArray &read : fuzz::cutIntoReads(stream, quint8((scene >> 6) * 5))) {
                if (!frontEnd || frontEnd->isEnded())
                    break;
                worker.deliver(read);
            }
        }
    }
    // With the host still installed: what runs now may log.
    fuzz::cleanUp();
    return 0;
}
