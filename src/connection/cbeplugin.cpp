/*
 * Keeps the pointer through which derived plug-ins reach their owner.
 */
#include "connection/cbeplugin.h"

CBEPlugin::CBEPlugin(ConnectionBackEndThreadPrivate *threadPrivate)
    : m_threadPrivate(threadPrivate)
{}

CBEPlugin::~CBEPlugin() = default;
