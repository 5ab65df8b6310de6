#include "platform/clipboardwatch.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

// Asks the owner of the X clipboard for its targets on Qt's connection, from
// a window of its own, and takes the answer from the event it comes in. Each
// question has a new window: an answer to an earlier one, from an owner that
// answered late, goes to a window that is gone. Only the X server is waited
// for (the window's property, atoms at the start), never the owner.
class ClipboardWatch::X11Query : public QAbstractNativeEventFilter
{
public:
    static std::unique_ptr<X11Query> open(ClipboardWatch *watch);

    // The connection belongs to Qt, which closes it before the application
    // deletes its children: the windows go with it.
    ~X11Query() override = default;

    void ask();
    void forget();
    bool asking() const { return m_asking != XCB_NONE; }
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override;

private:
    X11Query(ClipboardWatch *watch, xcb_connection_t *connection);

    bool offersText(xcb_atom_t property) const;

    ClipboardWatch *m_watch;
    xcb_connection_t *m_connection;
    xcb_window_t m_root = XCB_NONE;
    xcb_window_t m_asking = XCB_NONE;
    xcb_atom_t m_clipboard = XCB_ATOM_NONE;
    xcb_atom_t m_targets = XCB_ATOM_NONE;
    xcb_atom_t m_property = XCB_ATOM_NONE;
    // The targets Qt takes for text.
    std::vector<xcb_atom_t> m_textTargets;
};

std::unique_ptr<ClipboardWatch::X11Query> ClipboardWatch::X11Query::open(ClipboardWatch *watch)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection || xcb_connection_has_error(connection))
        return nullptr;
    std::unique_ptr<X11Query> query(new X11Query(watch, connection));
    if (query->m_root == XCB_NONE || query->m_clipboard == XCB_ATOM_NONE ||
        query->m_targets == XCB_ATOM_NONE || query->m_property == XCB_ATOM_NONE)
        return nullptr;
    QCoreApplication::instance()->installNativeEventFilter(query.get());
    return query;
}

ClipboardWatch::X11Query::X11Query(ClipboardWatch *watch, xcb_connection_t *connection)
    : m_watch(watch)
    , m_connection(connection)
{
    if (const xcb_setup_t *setup = xcb_get_setup(connection))
        m_root = xcb_setup_roots_iterator(setup).data->root;
    struct Name
    {
        const char *text;
        bool make;
    };
    // Names no program offers need not exist.
    const Name names[] = {
        {"CLIPBOARD", true},
        {"TARGETS", true},
        {"MOX_CLIPBOARD_TARGETS", true},
        {"UTF8_STRING", false},
        {"TEXT", false},
        {"COMPOUND_TEXT", false},
        {"text/plain", false},
        {"text/plain;charset=utf-8", false},
    };
    std::vector<xcb_intern_atom_cookie_t> cookies;
    for (const Name &name : names)
        cookies.push_back(
            xcb_intern_atom(connection, name.make ? 0 : 1, std::strlen(name.text), name.text));
    std::vector<xcb_atom_t> atoms;
    for (const xcb_intern_atom_cookie_t &cookie : cookies) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
        atoms.push_back(reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE));
        std::free(reply);
    }
    m_clipboard = atoms[0];
    m_targets = atoms[1];
    m_property = atoms[2];
    m_textTargets.push_back(XCB_ATOM_STRING);
    std::copy_if(atoms.begin() + 3, atoms.end(), std::back_inserter(m_textTargets),
                 [](xcb_atom_t atom) { return atom != XCB_ATOM_NONE; });
}

void ClipboardWatch::X11Query::ask()
{
    forget();
    m_asking = xcb_generate_id(m_connection);
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_asking, m_root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_convert_selection(m_connection, m_asking, m_clipboard, m_targets, m_property,
                          XCB_CURRENT_TIME);
    xcb_flush(m_connection);
}

void ClipboardWatch::X11Query::forget()
{
    if (m_asking == XCB_NONE)
        return;
    xcb_destroy_window(m_connection, m_asking);
    xcb_flush(m_connection);
    m_asking = XCB_NONE;
}

bool ClipboardWatch::X11Query::offersText(xcb_atom_t property) const
{
    // The owner wrote its list before it sent the event: the X server
    // answers at once.
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 1, m_asking, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
        nullptr);
    bool text = false;
    if (reply && reply->format == 32) {
        const auto *offered = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        text = std::any_of(offered, offered + count, [this](xcb_atom_t target) {
            return std::find(m_textTargets.begin(), m_textTargets.end(), target) !=
                   m_textTargets.end();
        });
    }
    std::free(reply);
    return text;
}

bool ClipboardWatch::X11Query::nativeEventFilter(const QByteArray &eventType, void *message,
                                                 qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_SELECTION_NOTIFY)
        return false;
    const auto *answer = reinterpret_cast<const xcb_selection_notify_event_t *>(event);
    if (m_asking == XCB_NONE || answer->requestor != m_asking)
        return false;
    // No property: the clipboard has no owner, or it refused.
    const bool text = answer->property != XCB_ATOM_NONE && offersText(answer->property);
    forget();
    m_watch->setHasText(text);
    return true;
}

// Reads the text of the X clipboard on Qt's connection into a window of its
// own, taking each part from the event it comes in: only the X server is
// waited for, never the owner. A large text comes in parts (the INCR
// protocol): each is taken when the owner has written it, and an empty one
// ends them. The reads belong to the watch: at the program's end Qt closes
// its connection first, and a read then left ends without a word.
class ClipboardWatch::X11TextRead : public QObject, public QAbstractNativeEventFilter
{
public:
    X11TextRead(ClipboardWatch *watch, xcb_connection_t *connection, QObject *context,
                std::function<void(const QString &)> done);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override;

private:
    void ask(xcb_atom_t target);
    void takeProperty();
    void finish(const QString &text);

    xcb_connection_t *m_connection;
    QPointer<QObject> m_context;
    std::function<void(const QString &)> m_done;
    QTimer m_deadline;
    xcb_window_t m_window = XCB_NONE;
    xcb_atom_t m_clipboard = XCB_ATOM_NONE;
    xcb_atom_t m_utf8 = XCB_ATOM_NONE;
    xcb_atom_t m_incr = XCB_ATOM_NONE;
    xcb_atom_t m_property = XCB_ATOM_NONE;
    xcb_atom_t m_target = XCB_ATOM_NONE;
    xcb_atom_t m_type = XCB_ATOM_NONE;
    bool m_incremental = false;
    QByteArray m_bytes;
};

ClipboardWatch::X11TextRead::X11TextRead(ClipboardWatch *watch, xcb_connection_t *connection,
                                         QObject *context,
                                         std::function<void(const QString &)> done)
    : QObject(watch)
    , m_connection(connection)
    , m_context(context)
    , m_done(std::move(done))
{
    const char *names[] = {"CLIPBOARD", "UTF8_STRING", "INCR", "MOX_CLIPBOARD_TEXT"};
    std::vector<xcb_intern_atom_cookie_t> cookies;
    for (const char *name : names)
        cookies.push_back(xcb_intern_atom(connection, 0, std::strlen(name), name));
    xcb_atom_t *atoms[] = {&m_clipboard, &m_utf8, &m_incr, &m_property};
    for (size_t i = 0; i < cookies.size(); ++i) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
        *atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
    }
    m_window = xcb_generate_id(connection);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, m_window,
                      xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    QCoreApplication::instance()->installNativeEventFilter(this);
    if (context)
        connect(context, &QObject::destroyed, this, [this] {
            m_done = nullptr;
            finish(QString());
        });
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] { finish(QString()); });
    m_deadline.start(ReadMsecs);
    ask(m_utf8);
}

void ClipboardWatch::X11TextRead::ask(xcb_atom_t target)
{
    m_target = target;
    xcb_convert_selection(m_connection, m_window, m_clipboard, target, m_property,
                          XCB_CURRENT_TIME);
    xcb_flush(m_connection);
}

void ClipboardWatch::X11TextRead::takeProperty()
{
    // One unit more than the bound leaves shows a text that passes it.
    const qint64 room = MaxTextBytes - m_bytes.size();
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 1, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                         uint32_t(room / 4 + 1)),
        nullptr);
    if (!reply) {
        finish(QString());
        return;
    }
    const int length = xcb_get_property_value_length(reply);
    const bool tooLarge = reply->bytes_after > 0 || length > room;
    const bool announcesParts = !m_incremental && reply->type == m_incr;
    if (!tooLarge && !announcesParts) {
        m_type = reply->type;
        m_bytes.append(static_cast<const char *>(xcb_get_property_value(reply)), length);
    }
    std::free(reply);
    if (tooLarge) {
        finish(QString());
        return;
    }
    if (announcesParts) {
        // The property's deletion, done by the read, asks for the first part.
        m_incremental = true;
        xcb_flush(m_connection);
        return;
    }
    if (!m_incremental || length == 0) {
        finish(m_type == XCB_ATOM_STRING ? QString::fromLatin1(m_bytes)
                                         : QString::fromUtf8(m_bytes));
        return;
    }
    // The deletion asks for the next part.
    xcb_flush(m_connection);
}

bool ClipboardWatch::X11TextRead::nativeEventFilter(const QByteArray &eventType, void *message,
                                                    qintptr *)
{
    if (eventType != "xcb_generic_event_t" || m_window == XCB_NONE)
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    switch (event->response_type & 0x7f) {
    case XCB_SELECTION_NOTIFY: {
        const auto *answer = reinterpret_cast<const xcb_selection_notify_event_t *>(event);
        if (answer->requestor != m_window || m_incremental)
            return false;
        if (answer->property != XCB_ATOM_NONE)
            takeProperty();
        else if (m_target == m_utf8)
            // Refused: older programs offer Latin-1 text only.
            ask(XCB_ATOM_STRING);
        else
            finish(QString());
        return true;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        if (change->window != m_window)
            return false;
        if (m_incremental && change->atom == m_property && change->state == XCB_PROPERTY_NEW_VALUE)
            takeProperty();
        return true;
    }
    default:
        return false;
    }
}

void ClipboardWatch::X11TextRead::finish(const QString &text)
{
    if (m_window == XCB_NONE)
        return;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    xcb_destroy_window(m_connection, m_window);
    xcb_flush(m_connection);
    m_window = XCB_NONE;
    m_deadline.stop();
    const std::function<void(const QString &)> done = std::move(m_done);
    m_done = nullptr;
    deleteLater();
    if (done && m_context)
        done(text);
}

void ClipboardWatch::readText(QObject *context, std::function<void(const QString &)> done)
{
    ClipboardWatch *watch = instance();
    QClipboard *clipboard = watch ? QGuiApplication::clipboard() : nullptr;
    if (watch && watch->m_x11 && !clipboard->ownsClipboard()) {
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
        if (connection && !xcb_connection_has_error(connection)) {
            new X11TextRead(watch, connection, context, std::move(done));
            return;
        }
    }
    // The program's own clipboard, or one of a window system whose owner is
    // not asked: at hand.
    done(clipboard ? clipboard->text(QClipboard::Clipboard) : QString());
}

ClipboardWatch *ClipboardWatch::instance()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return nullptr;
    if (auto *watch = app->findChild<ClipboardWatch *>(QString(), Qt::FindDirectChildrenOnly))
        return watch;
    return new ClipboardWatch(app);
}

ClipboardWatch::ClipboardWatch(QObject *parent)
    : QObject(parent)
    , m_x11(X11Query::open(this))
{
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &ClipboardWatch::clipboardChanged);
    clipboardChanged();
}

ClipboardWatch::~ClipboardWatch() = default;

bool ClipboardWatch::answerPending() const
{
    return m_x11 && m_x11->asking();
}

void ClipboardWatch::clipboardChanged()
{
    ++m_change;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (m_x11 && !clipboard->ownsClipboard()) {
        // Not known until the owner answers, if it ever does.
        setHasText(false);
        m_x11->ask();
        return;
    }
    if (m_x11)
        m_x11->forget();
    const QMimeData *data = clipboard->mimeData();
    setHasText(data && data->hasText());
}

void ClipboardWatch::setHasText(bool hasText)
{
    if (hasText == m_hasText)
        return;
    m_hasText = hasText;
    emit hasTextChanged(hasText);
}
