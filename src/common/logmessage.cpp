#include "common/logmessage.h"

void LogMessage::registerMetaTypes()
{
    qRegisterMetaType<LogMessage>("LogMessage");
    qRegisterMetaType<LogMessage::MessageType>("LogMessage::MessageType");
    qRegisterMetaType<LogMessage::MessageLevel>("LogMessage::MessageLevel");
}
