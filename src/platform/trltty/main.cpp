// The outside terminal program's stand-in; see standin.h.
#include "standin.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TrlttyStandIn standIn(app.arguments().mid(1));
    const int status = standIn.begin();
    if (status >= 0)
        return status;
    return app.exec();
}
