// Arbitrary runtime messages through the message parser into a View of a
// connection facade. Messages end at a line feed that no backslash escapes,
// as the framing plug-in delivers them.
#include "controller/auiconnection.h"
#include "controller/auimessageparser.h"
#include "moxsupport.h"
#include "view/core/view.h"

#include <memory>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::ensureApplication();
    fuzz::installBoxAnswerer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    if (fuzz::nestedTooDeep(bytes))
        return -1;
    {
        AUIConnection connection;
        auto view = std::make_unique<View>(&connection);
        AuiMessageParser parser(&connection, view.get());
        qsizetype start = 0;
        while (start < bytes.size()) {
            qsizetype end = bytes.indexOf('\n', start);
            while (end > start && bytes.at(end - 1) == '\\')
                end = bytes.indexOf('\n', end + 1);
            end = end < 0 ? bytes.size() : end + 1;
            if (!parser.parse(connection.toUnicode(bytes.mid(start, end - start))))
                break;
            start = end;
        }
        view.reset();
    }
    fuzz::cleanUp();
    return 0;
}
