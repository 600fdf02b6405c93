// SPDX-License-Identifier: MIT
// The keeper script that frees KWin of the bridge when the program dies: run as the program runs
// it, against stand-ins of KWin's scripting and shortcut services on a session bus of its own.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <filesystem>
#include <fstream>
#include <memory>

#include "support/temp_folder.h"

namespace mavelorn {
namespace {

// What KWin's services were asked.
struct Calls {
    QStringList unloaded;   // scripts
    QStringList forgotten;  // "component/name" of shortcuts
    QStringList shortcuts;  // what the shortcut list answers
};

class Scripting : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kwin.Scripting")
public:
    explicit Scripting(Calls& c) : c_(c) {}
public Q_SLOTS:
    Q_SCRIPTABLE bool unloadScript(const QString& plugin) {
        c_.unloaded << plugin;
        return true;
    }

private:
    Calls& c_;
};

class Component : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kglobalaccel.Component")
public:
    explicit Component(Calls& c) : c_(c) {}
public Q_SLOTS:
    Q_SCRIPTABLE QStringList shortcutNames() { return c_.shortcuts; }

private:
    Calls& c_;
};

class GlobalAccel : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.KGlobalAccel")
public:
    explicit GlobalAccel(Calls& c) : c_(c) {}
public Q_SLOTS:
    Q_SCRIPTABLE bool unregister(const QString& component, const QString& name) {
        c_.forgotten << component + "/" + name;
        return true;
    }

private:
    Calls& c_;
};

class KeeperTest : public ::testing::Test {
protected:
    void SetUp() override {
        bus_.setProgram(QStringLiteral("dbus-daemon"));
        bus_.setArguments(
            {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        bus_.start();
        ASSERT_TRUE(waitFor([&] { return bus_.canReadLine(); })) << "dbus-daemon gave no address";
        address_ = QString::fromUtf8(bus_.readLine()).trimmed();
        QDBusConnection c = QDBusConnection::connectToBus(address_, connection);
        ASSERT_TRUE(c.isConnected());
        scripting_ = std::make_unique<Scripting>(calls_);
        component_ = std::make_unique<Component>(calls_);
        accel_ = std::make_unique<GlobalAccel>(calls_);
        c.registerObject(QStringLiteral("/Scripting"), scripting_.get(), QDBusConnection::ExportScriptableSlots);
        c.registerObject(QStringLiteral("/component/kwin"), component_.get(), QDBusConnection::ExportScriptableSlots);
        c.registerObject(QStringLiteral("/kglobalaccel"), accel_.get(), QDBusConnection::ExportScriptableSlots);
        ASSERT_TRUE(c.registerService(QStringLiteral("org.kde.KWin")));
        ASSERT_TRUE(c.registerService(QStringLiteral("org.kde.kglobalaccel")));
        tokenFile_ = folder_.path() + "/bridge.token";
        script_ = folder_.path() + "/bridge.js";
        std::ofstream(script_) << "// the run's copy\n";
    }
    void TearDown() override {
        QDBusConnection::disconnectFromBus(connection);
        bus_.kill();
        bus_.waitForFinished();
    }

    // Runs the event loop (the stand-ins answer on it) until done holds, ten seconds at most.
    static bool waitFor(const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > 10000) return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        return true;
    }

    // Starts the keeper for this run's token, then ends "the program": its pipe closes.
    bool runKeeperAfterTheProgramDies(const std::string& token) {
        QProcess keeper;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        keeper.setProcessEnvironment(env);
        keeper.setProgram(QStringLiteral("/bin/sh"));
        keeper.setArguments({QStringLiteral(MAVELORN_KEEPER_SCRIPT), QString::fromStdString(tokenFile_),
                             QString::fromStdString(token), QStringLiteral("mavelorn-bridge"),
                             QStringLiteral("mavelorn-"), QString::fromStdString(script_)});
        keeper.start();
        if (!keeper.waitForStarted()) return false;
        keeper.closeWriteChannel();
        return waitFor([&] { return keeper.state() == QProcess::NotRunning; }) && keeper.exitCode() == 0;
    }

    static constexpr const char* connection = "keeper-test";
    QProcess bus_;
    QString address_;
    Calls calls_;
    std::unique_ptr<Scripting> scripting_;
    std::unique_ptr<Component> component_;
    std::unique_ptr<GlobalAccel> accel_;
    test::TempFolder folder_{"keeper"};
    std::string tokenFile_, script_;
};

TEST_F(KeeperTest, ARunThatDiedHasItsBridgeUnloadedAndItsShortcutsForgotten) {
    std::ofstream(tokenFile_) << "run-1\n";
    calls_.shortcuts = {"mavelorn-wake", "Walk Through Windows", "mavelorn-9", "Show Desktop"};
    ASSERT_TRUE(runKeeperAfterTheProgramDies("run-1"));
    EXPECT_EQ(calls_.unloaded, QStringList{"mavelorn-bridge"});
    EXPECT_EQ(calls_.forgotten, (QStringList{"kwin/mavelorn-wake", "kwin/mavelorn-9"}));
    EXPECT_FALSE(std::filesystem::exists(tokenFile_));
    EXPECT_FALSE(std::filesystem::exists(script_));
}

// The run cleaned up itself (the token file is gone), or a later run owns the bridge now.
TEST_F(KeeperTest, ABridgeThatIsNotTheRunsIsLeftAlone) {
    calls_.shortcuts = {"mavelorn-wake", "mavelorn-9"};
    for (const char* owner : {"", "run-2\n"}) {
        SCOPED_TRACE(owner);
        std::filesystem::remove(tokenFile_);
        if (*owner) std::ofstream(tokenFile_) << owner;
        ASSERT_TRUE(runKeeperAfterTheProgramDies("run-1"));
        EXPECT_TRUE(calls_.unloaded.isEmpty());
        EXPECT_TRUE(calls_.forgotten.isEmpty());
        EXPECT_TRUE(std::filesystem::exists(script_));
    }
}

}  // namespace
}  // namespace mavelorn

#include "kwin_keeper_test.moc"
