// SPDX-License-Identifier: MIT
// Everything runs on the main thread: signals and the answers of calls nobody waits for arrive
// through the event loop in the order the shell sent them, and a waited-for call blocks for its
// bound at most (signals that came meanwhile follow it, in their order).
#include "backends/gnome/gnome_link.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QTimer>
#include <climits>

#include "backends/gnome/gnome_log.h"
#include "backends/gnome/gnome_values.h"

namespace mavelorn::gnome {

namespace {

int millis(double seconds) { return static_cast<int>(seconds * 1000); }

QDBusMessage method(const QString& name, const QVariantList& args = {}) {
    QDBusMessage m = QDBusMessage::createMethodCall(QString::fromUtf8(Link::service), QString::fromUtf8(Link::path),
                                                    QString::fromUtf8(Link::interface), name);
    m.setArguments(args);
    return m;
}

bool unanswered(const QDBusMessage& r) {
    return r.type() == QDBusMessage::ErrorMessage &&
           (r.errorName() == QStringLiteral("org.freedesktop.DBus.Error.NoReply") ||
            r.errorName() == QStringLiteral("org.freedesktop.DBus.Error.Timeout"));
}

// Runs then once the call has its answer or its time-out, on the main thread.
void whenDone(const QDBusPendingCall& call, QObject* context, std::function<void(const QDBusMessage&)> then) {
    auto* w = new QDBusPendingCallWatcher(call, context);
    QObject::connect(w, &QDBusPendingCallWatcher::finished, context, [w, then = std::move(then)] {
        then(w->reply());
        w->deleteLater();
    });
}

const char* const signalNames[] = {
    "WindowAdded",     "WindowRemoved",   "WindowChanged",    "FrameChanged",     "FocusChanged",
    "StackingChanged", "MonitorsChanged", "WorkAreasChanged", "WorkspaceChanged", "AcceleratorActivated",
    "GrabOpBegin",     "GrabOpStep",      "GrabOpModifiers",  "GrabOpEnd",        "MenuOpened",
    "MenuActivated"};

}  // namespace

Link::Link(double timeout) : timeout_(timeout) {}

Link::~Link() {
    if (!started_) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    for (const char* name : signalNames)
        bus.disconnect(QString::fromUtf8(service), QString::fromUtf8(path), QString::fromUtf8(interface),
                       QString::fromUtf8(name), this, SLOT(onSignal(QDBusMessage)));
}

void Link::start() {
    if (started_) return;
    started_ = true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        debug([] { return "no session bus"; });
        return;
    }
    for (const char* name : signalNames)
        bus.connect(QString::fromUtf8(service), QString::fromUtf8(path), QString::fromUtf8(interface),
                    QString::fromUtf8(name), this, SLOT(onSignal(QDBusMessage)));
    watcher_ = new QDBusServiceWatcher(QString::fromUtf8(service), bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString& before, const QString& after) {
                if (!before.isEmpty()) gone();
                if (!after.isEmpty()) {
                    owner_ = after.toStdString();
                    begin();
                }
            });
    // Asked without waiting: the watcher tells only of changes.
    auto ask =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
    ask << QString::fromUtf8(service);
    whenDone(bus.asyncCall(ask, millis(timeout_)), this, [this](const QDBusMessage& r) {
        if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty() || state_ != State::absent) return;
        owner_ = r.arguments().at(0).toString().toStdString();
        begin();
    });
}

void Link::setState(State s) {
    if (state_ == s) return;
    state_ = s;
    if (stateChanged_) stateChanged_();
}

void Link::deliver(const Event& e) {
    if (listener_) listener_(e);
}

// --- the start -------------------------------------------------------------------------------

void Link::begin() {
    const std::uint64_t attempt = ++attempt_;
    stalled_ = false;
    setState(State::starting);
    debug([] { return "the extension is on the bus: asking its version"; });
    whenDone(QDBusConnection::sessionBus().asyncCall(method(QStringLiteral("GetVersion")), millis(timeout_)), this,
             [this, attempt](const QDBusMessage& r) { startUpAnswered(attempt, QStringLiteral("GetVersion"), r); });
}

void Link::startUpAnswered(std::uint64_t attempt, const QString& name, const QDBusMessage& r) {
    if (attempt != attempt_ || state_ != State::starting) return;  // an earlier extension's answer
    if (r.type() != QDBusMessage::ReplyMessage) {
        debug([&] { return name.toStdString() + " at the start: " + r.errorMessage().toStdString(); });
        // Asked again shortly: a shell busy with its own start may not answer at once.
        QTimer::singleShot(millis(timeout_), this, [this, attempt] {
            if (attempt == attempt_ && state_ == State::starting) begin();
        });
        return;
    }
    const QVariantList a = r.arguments();
    if (name == QStringLiteral("GetVersion")) {
        versions_ =
            Versions{a.value(0).toUInt(), a.value(1).toString().toStdString(), a.value(2).toString().toStdString()};
        if (versions_->interface != interfaceVersion) {
            debug([&] { return "the extension speaks version " + std::to_string(versions_->interface); });
            setState(State::outdated);
            return;
        }
        pending_ = 5;
        for (const char* m : {"ListMonitors", "GetWorkspaces", "ListWindows", "GetStacking", "GetFocus"}) {
            const QString next = QString::fromUtf8(m);
            whenDone(QDBusConnection::sessionBus().asyncCall(method(next), millis(timeout_)), this,
                     [this, attempt, next](const QDBusMessage& reply) { startUpAnswered(attempt, next, reply); });
        }
        return;
    }
    if (name == QStringLiteral("ListMonitors")) {
        std::vector<ShellMonitor> list;
        for (const QVariantMap& m : recordsValue(a.value(0))) list.push_back(monitorFrom(m));
        mirror_.setMonitors(std::move(list));
    } else if (name == QStringLiteral("GetWorkspaces")) {
        mirror_.setWorkspace(a.value(1).toInt());
    } else if (name == QStringLiteral("ListWindows")) {
        std::vector<ShellWindow> list;
        for (const QVariantMap& m : recordsValue(a.value(0))) list.push_back(windowFrom(m));
        // The windows that were there before the program are no news to anyone.
        (void)mirror_.replaceWindows(list);
    } else if (name == QStringLiteral("GetStacking")) {
        mirror_.setStacking(idsValue(a.value(0)));
    } else if (name == QStringLiteral("GetFocus")) {
        focus_ = a.value(0).toULongLong();
        (void)mirror_.setFocus(focus_);
    }
    if (--pending_ > 0) return;
    debug([&] {
        return "live: GNOME Shell " + versions_->shell + ", " + std::to_string(mirror_.all().size()) + " windows";
    });
    setState(State::live);
    deliver(Event{Event::up});
}

void Link::gone() {
    debug([] { return "the extension left the session bus"; });
    ++attempt_;
    stalled_ = false;
    owner_.clear();
    versions_.reset();
    // Every window goes with it: ids handed out die, and a window seen again is new.
    std::vector<Change> went;
    for (const WindowRecord* w : mirror_.all()) went.push_back({Change::went, w->facts.id, w->facts.pid.value_or(0)});
    mirror_.clear();
    focus_ = 0;
    const bool wasLive = state_ == State::live;
    setState(State::absent);
    for (const Change& c : went) {
        Event e{Event::window};
        e.change = c;
        deliver(e);
    }
    if (wasLive) deliver(Event{Event::down});
}

// --- calls -------------------------------------------------------------------------------------

QDBusMessage Link::call(const QString& name, const QVariantList& args, double bound) {
    const QDBusMessage m = method(name, args);
    if (state_ != State::live || stalled_)
        return m.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.NoReply"),
                                  QStringLiteral("GNOME Shell's extension does not answer"));
    ++counts_.calls;
    const QDBusMessage r = QDBusConnection::sessionBus().call(m, QDBus::Block, millis(bound > 0 ? bound : timeout_));
    if (unanswered(r)) {
        ++counts_.unanswered;
        debug([&] { return name.toStdString() + ": no answer in time"; });
        stalled_ = true;
        // Answered once the shell runs again, however long that takes: then it is heard from.
        if (!pinging_) {
            pinging_ = true;
            const std::uint64_t attempt = attempt_;
            whenDone(QDBusConnection::sessionBus().asyncCall(method(QStringLiteral("GetVersion")), INT_MAX), this,
                     [this, attempt](const QDBusMessage&) {
                         pinging_ = false;
                         if (attempt == attempt_) heard();
                     });
        }
    } else if (r.type() == QDBusMessage::ReplyMessage) {
        heard();
    }
    return r;
}

bool Link::send(const QString& name, const QVariantList& args) {
    if (state_ != State::live || stalled_) return false;
    ++counts_.sent;
    QDBusMessage m = method(name, args);
    m.setAutoStartService(false);
    return QDBusConnection::sessionBus().send(m);
}

void Link::heard() {
    if (!stalled_) return;
    stalled_ = false;
    debug([] { return "the shell answers again"; });
    if (recovered_) recovered_();
}

// --- what the mirror asks for itself ----------------------------------------------------------

void Link::fetchWindow(std::uint64_t shellId) {
    const std::uint64_t attempt = attempt_;
    whenDone(QDBusConnection::sessionBus().asyncCall(
                 method(QStringLiteral("GetWindow"), {QVariant::fromValue<qulonglong>(shellId)}), millis(timeout_)),
             this, [this, attempt, shellId](const QDBusMessage& r) {
                 if (attempt != attempt_ || r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) return;
                 heard();
                 ShellWindow w = windowFrom(qdbus_cast<QVariantMap>(r.arguments().at(0)));
                 if (w.id != shellId) return;
                 // A window that went while its record was on the way stays gone.
                 if (gone_.count(shellId)) return;
                 std::vector<Change> changes;
                 if (auto c = mirror_.upsert(w)) changes.push_back(*c);
                 // The focus may have gone to it before its record came.
                 if (auto c = mirror_.setFocus(focus_)) changes.push_back(*c);
                 for (const Change& c : changes) {
                     Event e{Event::window};
                     e.change = c;
                     deliver(e);
                 }
             });
}

void Link::fetchStacking() {
    const std::uint64_t attempt = attempt_;
    whenDone(QDBusConnection::sessionBus().asyncCall(method(QStringLiteral("GetStacking")), millis(timeout_)), this,
             [this, attempt](const QDBusMessage& r) {
                 if (attempt != attempt_ || r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) return;
                 heard();
                 mirror_.setStacking(idsValue(r.arguments().at(0)));
             });
}

void Link::fetchMonitors() {
    const std::uint64_t attempt = attempt_;
    whenDone(QDBusConnection::sessionBus().asyncCall(method(QStringLiteral("ListMonitors")), millis(timeout_)), this,
             [this, attempt](const QDBusMessage& r) {
                 if (attempt != attempt_ || r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) return;
                 heard();
                 std::vector<ShellMonitor> list;
                 for (const QVariantMap& m : recordsValue(r.arguments().at(0))) list.push_back(monitorFrom(m));
                 if (list == mirror_.monitors()) return;
                 mirror_.setMonitors(std::move(list));
                 deliver(Event{Event::monitors});
             });
}

// --- the shell's signals -----------------------------------------------------------------------

void Link::onSignal(const QDBusMessage& m) {
    // Only the extension's own connection speaks for it.
    if (owner_.empty() || m.service().toStdString() != owner_) return;
    heard();
    const QString name = m.member();
    const QVariantList a = m.arguments();
    const std::uint64_t id = a.value(0).toULongLong();
    Event e;
    if (name == QStringLiteral("WindowAdded") || name == QStringLiteral("WindowChanged")) {
        if (name == QStringLiteral("WindowAdded")) gone_.erase(id);
        fetchWindow(id);
        return;
    }
    if (name == QStringLiteral("WindowRemoved")) {
        gone_.insert(id);
        // Kept short: the ids of windows gone long ago matter no more.
        if (gone_.size() > 256) gone_.erase(gone_.begin());
        const auto c = mirror_.remove(id);
        if (!c) return;
        e.kind = Event::window;
        e.change = *c;
        deliver(e);
        if (auto f = mirror_.setFocus(focus_)) {
            e.change = *f;
            deliver(e);
        }
        return;
    }
    if (name == QStringLiteral("FrameChanged")) {
        mirror_.setFrame(id, rectValue(a.value(1)));
        return;
    }
    if (name == QStringLiteral("FocusChanged")) {
        focus_ = id;
        if (auto c = mirror_.setFocus(id)) {
            e.kind = Event::window;
            e.change = *c;
            deliver(e);
        }
        return;
    }
    if (name == QStringLiteral("StackingChanged")) return fetchStacking();
    if (name == QStringLiteral("MonitorsChanged") || name == QStringLiteral("WorkAreasChanged")) return fetchMonitors();
    if (name == QStringLiteral("WorkspaceChanged")) {
        const int before = mirror_.workspace();
        mirror_.setWorkspace(a.value(1).toInt());
        fetchStacking();
        if (mirror_.workspace() != before) deliver(Event{Event::workspace});
        return;
    }
    if (name == QStringLiteral("AcceleratorActivated")) {
        e.kind = Event::accelerator;
        e.text = a.value(0).toString().toStdString();
        return deliver(e);
    }
    if (name == QStringLiteral("MenuOpened")) return deliver(Event{Event::menuOpened});
    if (name == QStringLiteral("MenuActivated")) {
        e.kind = Event::menuActivated;
        e.text = a.value(0).toString().toStdString();
        return deliver(e);
    }
    // The moves and resizes: (id, op, pointer, mods, frame) at the begin, (id, pointer, mods[, frame]) after.
    e.shellId = id;
    if (name == QStringLiteral("GrabOpBegin")) {
        e.kind = Event::grabBegin;
        e.text = a.value(1).toString().toStdString();
        e.pointer = pointValue(a.value(2));
        e.modifiers = a.value(3).toUInt();
        e.frame = rectValue(a.value(4));
        mirror_.setFrame(id, e.frame);
        mirror_.setMoving(id);
    } else if (name == QStringLiteral("GrabOpStep") || name == QStringLiteral("GrabOpEnd")) {
        const bool end = name == QStringLiteral("GrabOpEnd");
        e.kind = end ? Event::grabEnd : Event::grabStep;
        e.pointer = pointValue(a.value(1));
        e.modifiers = a.value(2).toUInt();
        e.frame = rectValue(a.value(3));
        // A window that went has no frame any more.
        if (e.frame.width > 0) mirror_.setFrame(id, e.frame);
        if (end) mirror_.setMoving(0);
    } else if (name == QStringLiteral("GrabOpModifiers")) {
        e.kind = Event::grabModifiers;
        e.pointer = pointValue(a.value(1));
        e.modifiers = a.value(2).toUInt();
    } else {
        return;
    }
    deliver(e);
}

}  // namespace mavelorn::gnome
