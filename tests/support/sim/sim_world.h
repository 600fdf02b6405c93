// SPDX-License-Identifier: MIT
// The simulated applications and windows that the Accessibility, Workspace and WindowList sims show.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "seams/accessibility.h"
#include "seams/main_queue.h"
#include "seams/workspace.h"

namespace mavelorn::sim {

struct SimApp {
    Pid pid = 0;
    std::optional<std::string> bundleID;
    std::optional<std::string> instanceName;
    ActivationPolicy policy = ActivationPolicy::regular;
    std::string name;
    // The application-level "AXEnhancedUserInterface"; absent means the attribute is unsupported.
    std::optional<bool> enhancedUI;
    // Scripted results of reads on the application element, taking precedence over the model.
    std::map<std::string, AXRead> scriptedReads;
    // The window "AXFocusedWindow" reports (element ref), if any.
    std::uint64_t focusedWindow = 0;

    void failRead(const std::string& attribute, AXError status = AXError::cannotComplete) {
        scriptedReads[attribute] = AXRead{status, std::nullopt};
    }

    RunningApp running() const { return {pid, bundleID, instanceName, policy, name}; }
};

struct SimWindow {
    Element element;
    Pid pid = 0;
    std::string title;
    std::optional<std::string> role = "AXWindow";  // absent: the attribute is unsupported
    std::optional<std::string> subrole = "AXStandardWindow";
    bool minimized = false;
    bool fullScreen = false;
    Rect frame;  // AX space: "AXPosition" is its origin, "AXSize" its size

    // How the application answers frame changes.
    Size minSize;                         // sizes below it are raised to it
    Size sizeStep;                        // 0: any size; else width = sizeBase + n * step (like a terminal)
    Size sizeBase;                        // the part of the size outside the steps
    bool ignoresMove = false;             // "AXPosition" writes report success and change nothing
    std::set<std::string> refusedWrites;  // writes of these attributes fail and change nothing

    // Scripted results of reads, taking precedence over the model (failures, wrong kinds).
    std::map<std::string, AXRead> scriptedReads;

    // The on-screen window list entry of this window.
    bool onScreen = true;
    std::int64_t layer = 0;
    std::optional<double> alpha = 1.0;
    std::optional<Rect> listedBounds;  // bounds the list reports when they differ from the frame

    // What elementAtPosition gives over this window: the window itself, or a child element.
    std::uint64_t hitElement = 0;

    // Makes a read of attribute fail with status.
    void failRead(const std::string& attribute, AXError status = AXError::cannotComplete) {
        scriptedReads[attribute] = AXRead{status, std::nullopt};
    }
};

// A part of a window (a button, the title), which tells its window through "AXWindow".
struct SimChild {
    Element element;
    std::uint64_t window = 0;
    std::optional<std::string> role = "AXButton";
};

// One attribute write as the application received it.
struct AttributeWrite {
    Element element;
    std::string attribute;
    AXValue value;
    bool enhancedUIOn = false;  // the owner's "AXEnhancedUserInterface" at the time of the write
    AXError status = AXError::success;
};

struct AttributeReadRecord {
    Element element;
    std::string attribute;
};

class SimWorld {
public:
    Pid ownPid = 4242;  // this process

    std::map<Pid, SimApp> apps;
    std::map<std::uint64_t, SimWindow> windows;  // by element ref
    std::map<std::uint64_t, SimChild> children;
    std::vector<std::uint64_t> stacking;  // window refs, frontmost first
    std::optional<Pid> frontmost;

    std::vector<AttributeWrite> writes;
    std::vector<AttributeReadRecord> reads;

    // Main-queue delivery of notices and observer callbacks; synchronous without one.
    MainQueue* queue = nullptr;

    // Adds an application quietly (running before the program started).
    SimApp& addApp(Pid pid, std::optional<std::string> bundleID, std::string name = {});
    // Adds an application and announces its launch.
    SimApp& launchApp(Pid pid, std::optional<std::string> bundleID, std::string name = {});
    // Removes an application and its windows and announces its end.
    void terminate(Pid pid);
    SimApp* app(Pid pid);

    // Opens a window in front of all others; observers of its application hear "AXWindowCreated".
    SimWindow& openWindow(Pid pid, Rect frame, std::string title = {});
    void closeWindow(Element window);
    SimWindow* window(Element e);
    SimWindow* window(std::uint64_t ref);
    // Adds a child element to a window and makes it what elementAtPosition finds over the window.
    Element addChild(Element window, std::optional<std::string> role = "AXButton");

    // Raises the window, makes it its application's focused window and the application frontmost.
    void focus(Element window);
    // Makes the application frontmost (announcing the activation) without changing its windows.
    void activate(Pid pid);
    void raise(Element window);
    void minimize(Element window);
    // Moves or resizes a window as its user would, outside the program.
    void moveByHand(Element window, Rect frame);

    // The application's windows front to back.
    std::vector<Element> windowsOf(Pid pid) const;

    // Workspace notices and window-created observers.
    using NoticeHandler = std::function<void(WorkspaceNotice, const RunningApp&)>;
    void subscribe(NoticeHandler handler) { noticeHandlers_.push_back(std::move(handler)); }
    void notify(WorkspaceNotice notice, const RunningApp& app);

    struct Observer {
        Pid pid = 0;
        Accessibility::ObserverCallback callback;
        std::set<std::string> notifications;  // registered on the application element
    };
    std::map<ObserverId, Observer> observers;
    ObserverId nextObserver = 1;

    Element applicationElement(Pid pid) const;
    std::optional<Pid> pidOfApplicationElement(Element e) const;
    static constexpr std::uint64_t systemWideRef = 1ull << 41;

    // The size a window takes when asked for requested (minimum size, steps).
    static Size acceptedSize(const SimWindow& w, Size requested);

private:
    void deliver(std::function<void()> work);
    std::uint64_t nextRef_ = 1;
    std::vector<NoticeHandler> noticeHandlers_;
};

}  // namespace mavelorn::sim
