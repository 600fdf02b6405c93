// SPDX-License-Identifier: MIT
// Every exchange with KWin is asynchronous or bounded; the bridge's answers arrive on a thread of
// their own, so that a placement can wait for its answer without running the event loop.
#include "backends/kwin/kwin_link.h"

#include <unistd.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QFile>
#include <QList>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>

#include "backends/kwin/kwin_log.h"

namespace mavelorn::kwin {

namespace {

// The bridge's reports and presses go to the first, on the main thread in their order; the
// calls a wait of the main thread needs (fetching commands, answering them) to the second, on
// the link's own thread.
constexpr const char* objectPath = "/org/mavelorn/Bridge";
constexpr const char* answersPath = "/org/mavelorn/Bridge/Answers";
constexpr const char* accelService = "org.kde.kglobalaccel";
constexpr const char* accelComponent = "kwin";
// Flags of KWin's global shortcuts: the action is there, and the keys given are the keys.
constexpr unsigned setPresent = 2, noAutoloading = 4;

// One key sequence as KWin's global shortcuts carry it: a structure of up to four keys.
struct KeySequence {
    QList<int> keys;
};

QDBusArgument& operator<<(QDBusArgument& a, const KeySequence& s) {
    a.beginStructure();
    a << s.keys;
    a.endStructure();
    return a;
}

const QDBusArgument& operator>>(const QDBusArgument& a, KeySequence& s) {
    a.beginStructure();
    a >> s.keys;
    a.endStructure();
    return a;
}

// What KWin's shortcut service tells of one shortcut: its names, its component's and context's,
// its keys and its default keys.
struct ShortcutInfo {
    QString name, friendlyName, component, componentFriendlyName, context, contextFriendlyName;
    QList<int> keys, defaultKeys;
};

QDBusArgument& operator<<(QDBusArgument& a, const ShortcutInfo& s) {
    a.beginStructure();
    a << s.name << s.friendlyName << s.component << s.componentFriendlyName << s.context << s.contextFriendlyName
      << s.keys << s.defaultKeys;
    a.endStructure();
    return a;
}

const QDBusArgument& operator>>(const QDBusArgument& a, ShortcutInfo& s) {
    a.beginStructure();
    a >> s.name >> s.friendlyName >> s.component >> s.componentFriendlyName >> s.context >> s.contextFriendlyName >>
        s.keys >> s.defaultKeys;
    a.endStructure();
    return a;
}

}  // namespace
}  // namespace mavelorn::kwin

Q_DECLARE_METATYPE(mavelorn::kwin::KeySequence)
Q_DECLARE_METATYPE(mavelorn::kwin::ShortcutInfo)

namespace mavelorn::kwin {

namespace {

int millis(double seconds) { return static_cast<int>(seconds * 1000); }

QDBusMessage scripting(const char* method) {
    return QDBusMessage::createMethodCall(Link::service, "/Scripting", "org.kde.kwin.Scripting", method);
}

std::string randomToken() {
    std::random_device rd;
    std::ostringstream s;
    s << std::hex << rd() << rd();
    return s.str();
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs then once the call has its answer or its time-out, on the main thread.
void whenDone(const QDBusPendingCall& call, QObject* context, std::function<void(const QDBusMessage&)> then) {
    auto* w = new QDBusPendingCallWatcher(call, context);
    QObject::connect(w, &QDBusPendingCallWatcher::finished, context, [w, then] {
        then(w->reply());
        w->deleteLater();
    });
}

}  // namespace

class Reports : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mavelorn.Bridge")
public:
    Reports(Link& link, QObject* parent) : QObject(parent), link_(link) {}

public Q_SLOTS:
    Q_SCRIPTABLE void report(const QString& r) { link_.received(message().service(), r); }
    // A press of one of the bridge's shortcuts; the answer, sent once the program has decided,
    // holds the commands that carry out what it decided.
    Q_SCRIPTABLE QString press(const QString& name) {
        setDelayedReply(true);
        link_.pressed(message(), name);
        return {};
    }

private:
    Link& link_;
};

class Endpoint : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mavelorn.Bridge")
public:
    explicit Endpoint(Link& link) : link_(link) {}

public Q_SLOTS:
    Q_SCRIPTABLE QString take() { return link_.take(message().service()); }
    Q_SCRIPTABLE void done(const QString& r) { link_.answered(message().service(), r); }

private:
    Link& link_;
};

Link::Link(LinkOptions options) : options_(std::move(options)), startUp_(shortcutPrefix) {
    qDBusRegisterMetaType<KeySequence>();
    qDBusRegisterMetaType<QList<KeySequence>>();
    qDBusRegisterMetaType<ShortcutInfo>();
    qDBusRegisterMetaType<QList<ShortcutInfo>>();
    token_ = randomToken();
    scriptPath_ = options_.runtimeDir + "/mavelorn-kwin-bridge.js";
    tokenPath_ = options_.runtimeDir + "/mavelorn-kwin-bridge.token";
}

Link::~Link() { stop(); }

void Link::start() {
    if (started_) return;
    started_ = true;
    thread_.setObjectName(QStringLiteral("mavelorn-kwin"));
    thread_.start();
    endpoint_ = new Endpoint(*this);
    endpoint_->moveToThread(&thread_);
    reports_ = new Reports(*this, this);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(objectPath, reports_, QDBusConnection::ExportScriptableSlots) ||
        !bus.registerObject(answersPath, endpoint_, QDBusConnection::ExportScriptableSlots))
        debug([] { return "cannot offer the bridge's objects on the session bus"; });
    watcher_ = new QDBusServiceWatcher(service, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString& before, const QString& after) {
                if (!before.isEmpty()) kwinGone();
                if (!after.isEmpty()) begin();
            });
    startKeeper();
    begin();
}

bool Link::live() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return mirror_.live() && !kwinOwner_.empty();
}

void Link::kwinGone() {
    debug([] { return "KWin left the session bus"; });
    startUp_.kwinGone();
    std::lock_guard<std::mutex> lock(mutex_);
    stalled_ = false;
    mirror_.clear();
    kwinOwner_.clear();
    queue_.clear();
    press_.reset();
    answered_.notify_all();
}

// --- the start-up ---------------------------------------------------------------------------

void Link::begin() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        kwinOwner_.clear();
        queue_.clear();
    }
    const auto first = startUp_.begin();
    debug([&] { return "start-up: " + std::string(StartUp::name(startUp_.stage())); });
    request(first);
}

bool Link::writeScript() {
    const auto source = readFile(options_.bridgeSource);
    if (!source) return false;
    const nlohmann::json config = {{"service", QDBusConnection::sessionBus().baseService().toStdString()},
                                   {"pid", options_.ownPid},
                                   {"token", token_},
                                   {"wake", wakeName}};
    std::ofstream out(scriptPath_, std::ios::binary | std::ios::trunc);
    out << "var MAVELORN = " << config.dump() << ";\n" << *source;
    out.flush();
    return static_cast<bool>(out);
}

void Link::request(const std::vector<StartUp::Request>& requests) {
    using R = StartUp::Request;
    const std::uint64_t attempt = startUp_.attempt();
    QDBusConnection bus = QDBusConnection::sessionBus();
    for (const R& r : requests) {
        QDBusMessage m;
        switch (r.kind) {
            case R::askOwner:
                m = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                   "org.freedesktop.DBus", "GetNameOwner");
                m << QString::fromUtf8(service);
                break;
            case R::unloadBridge:
                m = scripting("unloadScript");
                m << QString::fromUtf8(pluginName);
                break;
            case R::listShortcuts:
                m = QDBusMessage::createMethodCall(accelService, "/component/kwin", "org.kde.kglobalaccel.Component",
                                                   "shortcutNames");
                break;
            case R::forgetShortcut:
                m = QDBusMessage::createMethodCall(accelService, "/kglobalaccel", "org.kde.KGlobalAccel", "unregister");
                m << QString::fromUtf8(accelComponent) << QString::fromStdString(r.shortcut);
                break;
            case R::loadScript:
                if (!writeScript()) {
                    debug([&] { return "cannot write the bridge's copy " + scriptPath_; });
                    // Answered as a refusal, once the caller has returned.
                    QMetaObject::invokeMethod(
                        this, [this, attempt] { startUpAnswered(attempt, R::loadScript, {}); }, Qt::QueuedConnection);
                    continue;
                }
                m = scripting("loadScript");
                m << QString::fromStdString(scriptPath_) << QString::fromUtf8(pluginName);
                break;
            case R::startScripts:
                m = scripting("start");
                break;
        }
        whenDone(bus.asyncCall(m, millis(options_.timeout)), this,
                 [this, attempt, kind = r.kind](const QDBusMessage& reply) {
                     StartUp::Answer a;
                     a.ok = reply.type() == QDBusMessage::ReplyMessage;
                     const QVariant first = reply.arguments().isEmpty() ? QVariant() : reply.arguments().at(0);
                     if (a.ok && kind == R::askOwner) a.owner = first.toString().toStdString();
                     if (a.ok && kind == R::listShortcuts)
                         for (const QString& n : first.toStringList()) a.names.push_back(n.toStdString());
                     if (a.ok && kind == R::loadScript) a.scriptId = first.isValid() ? first.toInt() : -1;
                     if (!a.ok)
                         debug([&] {
                             return "start-up: " + reply.errorName().toStdString() + " " +
                                    reply.errorMessage().toStdString();
                         });
                     startUpAnswered(attempt, kind, a);
                 });
    }
}

void Link::startUpAnswered(std::uint64_t attempt, StartUp::Request::Kind kind, const StartUp::Answer& answer) {
    const StartUp::Stage before = startUp_.stage();
    const auto next = startUp_.answered(attempt, kind, answer);
    if (startUp_.stage() == before) return;
    debug([&] { return "start-up: " + std::string(StartUp::name(startUp_.stage())); });
    if (before == StartUp::Stage::findingKWin && !startUp_.owner().empty()) {
        std::lock_guard<std::mutex> lock(mutex_);
        kwinOwner_ = startUp_.owner();
    }
    request(next);
}

// --- the keeper ------------------------------------------------------------------------------

void Link::startKeeper() {
    made_ = QStringList{QString::fromUtf8(wakeName)};
    // Should this process end without its own cleanup (a crash, a kill), the keeper, waiting on
    // a pipe from it, unloads the bridge and frees the shortcuts' keys. The token file tells it
    // whether this run still owns the bridge, so that a later run's is left alone.
    {
        std::ofstream out(tokenPath_, std::ios::trunc);
        out << token_ << "\n";
    }
    keeper_.setProgram(QStringLiteral("/bin/sh"));
    keeper_.setArguments({QString::fromStdString(options_.keeperScript), QString::fromStdString(tokenPath_),
                          QString::fromStdString(token_), QString::fromUtf8(pluginName),
                          QString::fromUtf8(shortcutPrefix), QString::fromStdString(scriptPath_)});
    keeper_.setStandardOutputFile(QProcess::nullDevice());
    keeper_.setStandardErrorFile(QProcess::nullDevice());
    keeper_.start();
    if (!keeper_.waitForStarted(millis(options_.timeout)))
        debug([&] { return "the keeper " + options_.keeperScript + " did not start"; });
}

void Link::stop() {
    if (!started_) return;
    started_ = false;
    startUp_.kwinGone();  // answers still under way belong to nobody now
    // The keeper is told it has nothing to do, then let go.
    ::unlink(tokenPath_.c_str());
    keeper_.closeWriteChannel();
    keeper_.waitForFinished(millis(options_.timeout));

    std::string owner;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        owner = kwinOwner_;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!owner.empty()) {
        // Unloaded first, so that no shortcut fires into a program that is leaving; then every
        // shortcut of the bridge is forgotten, so that its keys are free. KWin takes the calls in
        // the order sent; they are all under way at once, each bounded, and reach a KWin that
        // does not answer now when it wakes, even after this process has gone.
        auto unload = scripting("unloadScript");
        unload << QString::fromUtf8(pluginName);
        std::vector<QDBusPendingCall> calls{bus.asyncCall(unload, millis(options_.timeout))};
        auto names = QDBusMessage::createMethodCall(accelService, "/component/kwin", "org.kde.kglobalaccel.Component",
                                                    "shortcutNames");
        QDBusPendingCall listed = bus.asyncCall(names, millis(options_.timeout));
        auto forget = [&](const QString& n) {
            auto un =
                QDBusMessage::createMethodCall(accelService, "/kglobalaccel", "org.kde.KGlobalAccel", "unregister");
            un << QString::fromUtf8(accelComponent) << n;
            calls.push_back(bus.asyncCall(un, millis(options_.timeout)));
        };
        for (const QString& n : made_) forget(n);
        // Any other shortcut of the prefix was left by an earlier run.
        listed.waitForFinished();
        const QDBusMessage list = listed.reply();
        if (list.type() == QDBusMessage::ReplyMessage && !list.arguments().isEmpty())
            for (const QString& n : list.arguments().at(0).toStringList())
                if (n.startsWith(QString::fromUtf8(shortcutPrefix)) && !made_.contains(n)) forget(n);
        for (QDBusPendingCall& c : calls) c.waitForFinished();
    }
    ::unlink(scriptPath_.c_str());
    bus.unregisterObject(answersPath);
    bus.unregisterObject(objectPath);
    thread_.quit();
    thread_.wait();
    delete endpoint_;
    endpoint_ = nullptr;
}

void Link::deliver(const Notice& n) {
    if (n.kind == Notice::hello && bridgeUp_) bridgeUp_();
    if (listener_) listener_(n);
}

void Link::received(const QString& sender, const QString& text) {
    // Reports change the mirror on the main thread, one at a time in their order, so that each
    // notice is delivered with the mirror as that report left it.
    const auto report = nlohmann::json::parse(text.toStdString(), nullptr, false);
    if (report.is_discarded()) return;
    std::vector<Notice> notices;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Only KWin speaks for the bridge; anyone else on the bus is not listened to.
        if (kwinOwner_.empty() || sender.toStdString() != kwinOwner_) return;
        heardFromKWin();
        if (report.value("k", "") == "hello" && report.value("token", "") != token_) return;
        notices = mirror_.apply(report);
    }
    if (!notices.empty() && notices.front().kind == Notice::hello) {
        startUp_.helloHeard();
        debug([] { return "start-up: live"; });
    }
    for (const Notice& n : notices) deliver(n);
}

void Link::heardFromKWin() {
    // Called with the lock held, on either thread.
    if (!stalled_) return;
    stalled_ = false;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (recovered_) recovered_();
        },
        Qt::QueuedConnection);
}

QDBusMessage Link::call(const QDBusMessage& m) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stalled_) return m.createErrorReply(QDBusError::NoReply, QStringLiteral("KWin does not answer"));
    }
    const QDBusMessage r = QDBusConnection::sessionBus().call(m, QDBus::Block, millis(options_.timeout));
    if (r.type() == QDBusMessage::ErrorMessage &&
        (r.errorName() == QStringLiteral("org.freedesktop.DBus.Error.NoReply") ||
         r.errorName() == QStringLiteral("org.freedesktop.DBus.Error.Timeout"))) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stalled_ = true;
        }
        // The bridge fetches its (empty) queue once KWin runs again, and so it is heard from.
        wake();
    }
    return r;
}

void Link::wake() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++counts_.wakes;
    }
    // The bridge learns of its queue through its wake shortcut, and fetches it.
    auto m = QDBusMessage::createMethodCall(accelService, "/component/kwin", "org.kde.kglobalaccel.Component",
                                            "invokeShortcut");
    m << QString::fromUtf8(wakeName);
    QDBusConnection::sessionBus().asyncCall(m, millis(options_.timeout));
}

void Link::pressed(const QDBusMessage& call, const QString& name) {
    // In its place among the reports: the mirror is as KWin saw it when the key was pressed.
    flushPress();  // one left by a handler that ran the event loop itself
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (kwinOwner_.empty() || call.service().toStdString() != kwinOwner_) {
            QDBusConnection::sessionBus().send(call.createReply(QStringLiteral("[]")));
            return;
        }
        heardFromKWin();
        press_ = call;
    }
    deliver(Notice{Notice::key, 0, 0, {}, name.toStdString(), false, {}});
    flushPress();
}

void Link::flushPress() {
    QDBusMessage reply;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!press_) return;
        nlohmann::json list = nlohmann::json::array();
        for (auto& c : queue_) list.push_back(std::move(c));
        queue_.clear();
        reply = press_->createReply(QString::fromStdString(list.dump()));
        press_.reset();
    }
    QDBusConnection::sessionBus().send(reply);
}

QString Link::take(const QString& sender) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (kwinOwner_.empty() || sender.toStdString() != kwinOwner_) return QStringLiteral("[]");
    heardFromKWin();
    nlohmann::json list = nlohmann::json::array();
    for (auto& c : queue_) list.push_back(std::move(c));
    queue_.clear();
    return QString::fromStdString(list.dump());
}

void Link::answered(const QString& sender, const QString& result) {
    const auto j = nlohmann::json::parse(result.toStdString(), nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("seq") || !j["seq"].is_number_unsigned()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (kwinOwner_.empty() || sender.toStdString() != kwinOwner_) return;
    heardFromKWin();
    answers_[j["seq"].get<std::uint64_t>()] = j;
    answered_.notify_all();
}

std::optional<std::uint64_t> Link::queue(nlohmann::json c) {
    std::uint64_t seq = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Without a bridge there is nobody to carry it out; a new one starts from a clean slate.
        // A KWin that let a wait run out is not asked again until it is heard from: its queue
        // would be carried out long after anyone wanted it.
        if (!mirror_.live() || kwinOwner_.empty() || stalled_) return std::nullopt;
        seq = ++nextSeq_;
        ++counts_.commands;
        c["seq"] = seq;
        if (c.value("op", "") == "shortcut") made_ << QString::fromStdString(c.value("name", ""));
        queue_.push_back(std::move(c));
        // A press waits for its answer: what is queued meanwhile goes with it.
        if (press_) return seq;
    }
    wake();
    return seq;
}

bool Link::send(nlohmann::json c) { return queue(std::move(c)).has_value(); }

Link::Asked Link::ask(nlohmann::json c, double bound) {
    const std::string op = c.value("op", "");
    const auto seq = queue(std::move(c));
    if (!seq) return {};
    // Inside a press the command goes out as its answer, at once.
    flushPress();
    std::unique_lock<std::mutex> lock(mutex_);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(bound);
    answered_.wait_until(lock, until, [&] { return answers_.count(*seq) != 0 || kwinOwner_.empty(); });
    std::optional<nlohmann::json> out;
    if (auto it = answers_.find(*seq); it != answers_.end()) out = std::move(it->second);
    // The window as the answer gives it is what reads see from now on.
    if (out && out->contains("w")) mirror_.update((*out)["w"]);
    // Answers that came after their wait ended are of no use to anyone.
    answers_.erase(answers_.begin(), answers_.upper_bound(*seq));
    // A wait as long as any exchange with KWin may take, and no answer: KWin is not answering.
    if (!out && bound >= options_.timeout && !kwinOwner_.empty()) {
        stalled_ = true;
        queue_.clear();
    }
    if (!out) {
        ++counts_.unanswered;
        debug([&] { return op + " command " + std::to_string(*seq) + ": no answer in time"; });
    }
    return {true, std::move(out)};
}

bool Link::setShortcutKey(const std::string& name, const std::string& text, int key) {
    const QStringList actionId{QString::fromUtf8(accelComponent), QString::fromStdString(name), QStringLiteral("KWin"),
                               QString::fromStdString(text)};
    // The call with plain key codes first: KWin 5.27 ends on the one with key sequences.
    auto m = QDBusMessage::createMethodCall(accelService, "/kglobalaccel", "org.kde.KGlobalAccel", "setShortcut");
    QList<int> keys;
    if (key) keys.push_back(key);
    m << actionId << QVariant::fromValue(keys) << (setPresent | noAutoloading);
    QDBusMessage r = call(m);
    QList<int> granted;
    if (r.type() == QDBusMessage::ReplyMessage && !r.arguments().isEmpty()) {
        granted = qdbus_cast<QList<int>>(r.arguments().at(0));
    } else if (r.type() == QDBusMessage::ErrorMessage && r.errorName() == "org.freedesktop.DBus.Error.UnknownMethod") {
        // A later KWin knows only key sequences.
        auto s =
            QDBusMessage::createMethodCall(accelService, "/kglobalaccel", "org.kde.KGlobalAccel", "setShortcutKeys");
        QList<KeySequence> sequences;
        if (key) sequences.push_back(KeySequence{{key}});
        s << actionId << QVariant::fromValue(sequences) << (setPresent | noAutoloading);
        r = call(s);
        if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) return false;
        for (const KeySequence& q : qdbus_cast<QList<KeySequence>>(r.arguments().at(0)))
            if (!q.keys.isEmpty()) granted.push_back(q.keys.first());
    } else {
        return false;
    }
    if (!key) return true;
    // KWin answers with the keys the shortcut got: none (or 0) when another shortcut has them.
    return !granted.isEmpty() && granted.first() == key;
}

std::optional<std::vector<std::string>> Link::shortcutsHolding(int key) {
    auto m = QDBusMessage::createMethodCall(accelService, "/kglobalaccel", "org.kde.KGlobalAccel",
                                            "getGlobalShortcutsByKey");
    m << key;
    const QDBusMessage r = call(m);
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) return std::nullopt;
    std::vector<std::string> out;
    for (const ShortcutInfo& s : qdbus_cast<QList<ShortcutInfo>>(r.arguments().at(0)))
        out.push_back(s.name.toStdString());
    return out;
}

}  // namespace mavelorn::kwin

#include "kwin_link.moc"
