#include "connection/cbehttpv2thread.h"

#include "connection/cbehttpv2.h"
#include "connection/cbehttpv2threadprivate.h"
#include "connection/connection.h"
#include "connection/httpsessionevents.h"

CBEHttpV2Thread::CBEHttpV2Thread(CBEHttpV2 *backEnd)
    : ConnectionBackEndThread(backEnd)
    , m_startUrl(backEnd->shortcut().url())
    , m_shortcutId(backEnd->shortcut().id())
    , m_connectionNumber(backEnd->connection()->number())
    , m_userName(backEnd->shortcut().userName())
    , m_newTask(backEnd->isNewTask())
    , m_applicationName(backEnd->applicationName())
    , m_sessionId(backEnd->sessionId())
    , m_appId(backEnd->appId())
{}

ConnectionBackEndThreadPrivate *CBEHttpV2Thread::createPrivate()
{
    CBEHttpV2ThreadPrivate::Settings settings;
    settings.startUrl = m_startUrl;
    settings.shortcutId = m_shortcutId;
    settings.connectionNumber = m_connectionNumber;
    settings.userName = m_userName;
    settings.newTask = m_newTask;
    settings.applicationName = m_applicationName;
    settings.sessionId = m_sessionId;
    settings.appId = m_appId;
    auto *p = new CBEHttpV2ThreadPrivate(this, settings);

    auto *be = static_cast<CBEHttpV2 *>(backEnd());
    using P = CBEHttpV2ThreadPrivate;
    connect(p, &P::logSignal, be, &CBEHttpV2::onLog);
    connect(p, &P::setWPKUrl, be, &CBEHttpV2::onSetWPKUrl);
    connect(p, &P::sendCloseAppToMain, be, &CBEHttpV2::onCloseAppFromThread);
    connect(p, &P::sendProcessingToMain, be, &CBEHttpV2::onProcessingM);
    connect(be, &CBEHttpV2::sendProcessingToThread, p, &P::onProcessingT);
    connect(be, &CBEHttpV2::sendFEProcessingToThread, p, &P::onProcessingTFE);
    connect(p, &P::urlChanged, be, &CBEHttpV2::onUrlChanged);
    connect(p, &P::newConnection, be, &CBEHttpV2::newConnection);
    // Queued, not blocking: the GUI thread must never wait for a worker that
    // may itself wait for the GUI thread (a login question) or have ended.
    connect(be, &CBEHttpV2::stopHttp, p, &P::stopHttp);
    connect(p, &P::requestSSOLogin, be, &CBEHttpV2::onSSOLoginRequest);
    connect(p, &P::requestPrompt, be, &CBEHttpV2::onPromptRequest);
    connect(p, &P::closePromptDialog, be, &CBEHttpV2::onClosePromptDialog);
    connect(p, &P::closeSession, be, &CBEHttpV2::onCloseSession);
    connect(p, &P::askNewTask, be, &CBEHttpV2::getNewTask);
    HttpSessionEvents *events = HttpSessionEvents::instance();
    connect(events, &HttpSessionEvents::ssoResult, p, &P::onSSOResult);
    connect(events, &HttpSessionEvents::promptDialogCanceled, p, &P::onPromptDialogCanceled);
    connect(events, &HttpSessionEvents::closeSession, p, &P::onSessionClosed);
    return p;
}
