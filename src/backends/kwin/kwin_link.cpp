// SPDX-License-Identifier: MIT
// Every exchange with KWin is asynchronous or bounded; the bridge's calls arrive on a thread of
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

namespace mavelorn::kwin {

namespace {

constexpr const char* objectPath = "/org/mavelorn/Bridge";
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

class Endpoint : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mavelorn.Bridge")
public:
    explicit Endpoint(Link& link) : link_(link) {}

public Q_SLOTS:
    Q_SCRIPTABLE void report(const QString& r) { link_.received(message().service(), r); }
    Q_SCRIPTABLE QString take() { return link_.take(message().service()); }
    Q_SCRIPTABLE void done(const QString& r) { link_.answered(message().service(), r); }

private:
    Link& link_;
};

Link::Link(LinkOptions options) : options_(std::move(options)) {
    qDBusRegisterMetaType<KeySequence>();
    qDBusRegisterMetaType<QList<KeySequence>>();
    qDBusRegisterMetaType<ShortcutInfo>();
    qDBusRegisterMetaType<QList<ShortcutInfo>>();
    token_ = randomToken();
    scriptPath_ = options_.runtimeDir + "/mavelorn-kwin-bridge.js";
}

Link::~Link() { stop(); }

void Link::start() {
    if (started_) return;
    started_ = true;
    thread_.setObjectName(QStringLiteral("mavelorn-kwin"));
    thread_.start();
    endpoint_ = new Endpoint(*this);
    endpoint_->moveToThread(&thread_);
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.registerObject(objectPath, endpoint_, QDBusConnection::ExportScriptableSlots);
    watcher_ = new QDBusServiceWatcher(service, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString& before, const QString& after) {
                if (!before.isEmpty()) kwinGone();
                if (!after.isEmpty()) load();
            });
    startKeeper();
    load();
}

bool Link::live() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return mirror_.live() && !kwinOwner_.empty();
}

void Link::kwinGone() {
    std::lock_guard<std::mutex> lock(mutex_);
    stalled_ = false;
    mirror_.clear();
    kwinOwner_.clear();
    queue_.clear();
    answered_.notify_all();
}

void Link::load() {
    const std::uint64_t generation = ++generation_;
    QDBusConnection bus = QDBusConnection::sessionBus();
    auto owner = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                                "GetNameOwner");
    owner << QString::fromUtf8(service);
    whenDone(bus.asyncCall(owner, millis(options_.timeout)), this, [this, generation](const QDBusMessage& m) {
        if (generation != generation_ || m.type() != QDBusMessage::ReplyMessage || m.arguments().isEmpty()) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            kwinOwner_ = m.arguments().at(0).toString().toStdString();
            queue_.clear();
        }
        // A bridge left by an earlier run (one that crashed) goes first, and with it the keys its
        // shortcuts still hold; then this run's bridge is loaded.
        QDBusConnection bus = QDBusConnection::sessionBus();
        auto unload = scripting("unloadScript");
        unload << QString::fromUtf8(pluginName);
        whenDone(bus.asyncCall(unload, millis(options_.timeout)), this, [this, generation](const QDBusMessage&) {
            if (generation != generation_) return;
            QDBusConnection bus = QDBusConnection::sessionBus();
            auto names = QDBusMessage::createMethodCall(accelService, "/component/kwin",
                                                        "org.kde.kglobalaccel.Component", "shortcutNames");
            whenDone(bus.asyncCall(names, millis(options_.timeout)), this, [this, generation](const QDBusMessage& m) {
                if (generation != generation_) return;
                QStringList stale;
                if (m.type() == QDBusMessage::ReplyMessage && !m.arguments().isEmpty())
                    for (const QString& n : m.arguments().at(0).toStringList())
                        if (n.startsWith(QString::fromUtf8(shortcutPrefix))) stale << n;
                auto left = std::make_shared<int>(static_cast<int>(stale.size()));
                if (*left == 0) {
                    loadScript();
                    return;
                }
                QDBusConnection bus = QDBusConnection::sessionBus();
                for (const QString& n : stale) {
                    auto un = QDBusMessage::createMethodCall(accelService, "/kglobalaccel", "org.kde.KGlobalAccel",
                                                             "unregister");
                    un << QString::fromUtf8(accelComponent) << n;
                    whenDone(bus.asyncCall(un, millis(options_.timeout)), this,
                             [this, generation, left](const QDBusMessage&) {
                                 if (--*left == 0 && generation == generation_) loadScript();
                             });
                }
            });
        });
    });
}

void Link::loadScript() {
    const auto source = readFile(options_.bridgeSource);
    if (!source) return;
    const nlohmann::json config = {{"service", QDBusConnection::sessionBus().baseService().toStdString()},
                                   {"pid", options_.ownPid},
                                   {"token", token_},
                                   {"wake", wakeName}};
    {
        std::ofstream out(scriptPath_, std::ios::binary | std::ios::trunc);
        out << "var MAVELORN = " << config.dump() << ";\n" << *source;
        if (!out) return;
    }
    const std::uint64_t generation = generation_;
    QDBusConnection bus = QDBusConnection::sessionBus();
    auto load = scripting("loadScript");
    load << QString::fromStdString(scriptPath_) << QString::fromUtf8(pluginName);
    whenDone(bus.asyncCall(load, millis(options_.timeout)), this, [this, generation](const QDBusMessage& m) {
        if (generation != generation_ || m.type() != QDBusMessage::ReplyMessage) return;
        if (m.arguments().isEmpty() || m.arguments().at(0).toInt() < 0) return;
        QDBusConnection::sessionBus().asyncCall(scripting("start"), millis(options_.timeout));
    });
}

void Link::startKeeper() {
    made_ = QStringList{QString::fromUtf8(wakeName)};
    // Should this process end without its own cleanup (a crash, a kill), a small shell that
    // waits on a pipe from it unloads the bridge and frees the shortcuts' keys. The token file
    // tells it whether this run still owns the bridge, so a later run's is left alone.
    const std::string tokenFile = options_.runtimeDir + "/mavelorn-kwin-bridge.token";
    {
        std::ofstream out(tokenFile, std::ios::trunc);
        out << token_ << "\n";
    }
    const QString script = QStringLiteral(
        "read -r _\n"
        "[ \"$(cat \"$1\" 2>/dev/null)\" = \"$2\" ] || exit 0\n"
        "dbus-send --session --print-reply --reply-timeout=2000 --dest=org.kde.KWin /Scripting "
        "org.kde.kwin.Scripting.unloadScript string:\"$3\" >/dev/null 2>&1\n"
        "dbus-send --session --print-reply --reply-timeout=2000 --dest=org.kde.kglobalaccel /component/kwin "
        "org.kde.kglobalaccel.Component.shortcutNames 2>/dev/null | while read -r kind name; do\n"
        "  n=${name#\\\"}; n=${n%\\\"}\n"
        "  case \"$kind:$n\" in \"string:$4\"*) dbus-send --session --print-reply --reply-timeout=2000 "
        "--dest=org.kde.kglobalaccel /kglobalaccel org.kde.KGlobalAccel.unregister string:kwin string:\"$n\" "
        ">/dev/null 2>&1;; esac\n"
        "done\n"
        "rm -f \"$1\" \"$5\"\n");
    keeper_.setProgram(QStringLiteral("/bin/sh"));
    keeper_.setArguments({QStringLiteral("-c"), script, QStringLiteral("sh"), QString::fromStdString(tokenFile),
                          QString::fromStdString(token_), QString::fromUtf8(pluginName),
                          QString::fromUtf8(shortcutPrefix), QString::fromStdString(scriptPath_)});
    keeper_.setStandardOutputFile(QProcess::nullDevice());
    keeper_.setStandardErrorFile(QProcess::nullDevice());
    keeper_.start();
}

void Link::stop() {
    if (!started_) return;
    started_ = false;
    ++generation_;
    // The keeper is told it has nothing to do, then let go.
    ::unlink((options_.runtimeDir + "/mavelorn-kwin-bridge.token").c_str());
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

void Link::received(const QString& sender, const QString& report) {
    auto j = nlohmann::json::parse(report.toStdString(), nullptr, false);
    if (j.is_discarded()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Only KWin speaks for the bridge; anyone else on the bus is not listened to.
        if (kwinOwner_.empty() || sender.toStdString() != kwinOwner_) return;
        heardFromKWin();
    }
    // Reports change the mirror on the main thread, one at a time in their order, so that each
    // notice is delivered with the mirror as that report left it.
    QMetaObject::invokeMethod(
        this, [this, j = std::move(j), sender] { apply(sender, j); }, Qt::QueuedConnection);
}

void Link::apply(const QString& sender, const nlohmann::json& report) {
    std::vector<Notice> notices;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A report from a KWin that has gone since is dropped.
        if (kwinOwner_.empty() || sender.toStdString() != kwinOwner_) return;
        if (report.value("k", "") == "hello" && report.value("token", "") != token_) return;
        notices = mirror_.apply(report);
    }
    for (const Notice& n : notices) deliver(n);
}

void Link::heardFromKWin() {
    // Called with the lock held, on the endpoint's thread.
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
    // The bridge learns of its queue through its wake shortcut, and fetches it.
    auto m = QDBusMessage::createMethodCall(accelService, "/component/kwin", "org.kde.kglobalaccel.Component",
                                            "invokeShortcut");
    m << QString::fromUtf8(wakeName);
    QDBusConnection::sessionBus().asyncCall(m, millis(options_.timeout));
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

std::optional<nlohmann::json> Link::command(nlohmann::json c, std::optional<double> bound) {
    std::uint64_t seq = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Without a bridge there is nobody to carry it out; a new one starts from a clean slate.
        // A KWin that let a wait run out is not asked again until it is heard from: its queue
        // would be carried out long after anyone wanted it.
        if (!mirror_.live() || kwinOwner_.empty() || stalled_) return std::nullopt;
        seq = ++nextSeq_;
        c["seq"] = seq;
        if (c.value("op", "") == "shortcut") made_ << QString::fromStdString(c.value("name", ""));
        queue_.push_back(std::move(c));
    }
    wake();
    if (!bound) return std::nullopt;

    std::unique_lock<std::mutex> lock(mutex_);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(*bound);
    answered_.wait_until(lock, until, [&] { return answers_.count(seq) != 0 || kwinOwner_.empty(); });
    std::optional<nlohmann::json> out;
    if (auto it = answers_.find(seq); it != answers_.end()) out = std::move(it->second);
    // The window as the answer gives it is what reads see from now on.
    if (out && out->contains("w")) mirror_.update((*out)["w"]);
    // Answers that came after their wait ended are of no use to anyone.
    answers_.erase(answers_.begin(), answers_.upper_bound(seq));
    // A wait as long as any exchange with KWin may take, and no answer: KWin is not answering.
    if (!out && *bound >= options_.timeout && !kwinOwner_.empty()) {
        stalled_ = true;
        queue_.clear();
    }
    return out;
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
