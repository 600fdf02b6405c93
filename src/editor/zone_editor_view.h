// SPDX-License-Identifier: MIT
// The canvas on which the zones of the current layout are selected, moved and resized with the mouse.
#pragma once

#include <QPointF>
#include <QWidget>
#include <functional>

#include "model/settings.h"
#include "model/zone.h"

namespace mavelorn {

class ZoneEditorView : public QWidget {
    Q_OBJECT
public:
    struct Mode {
        enum Kind { none, move, resize };
        Kind kind = none;
        bool left = false, right = false, top = false, bottom = false;  // edges that follow, for resize
        friend bool operator==(const Mode&, const Mode&) = default;
    };

    static constexpr double handleReach = 8;
    static constexpr double snapDistance = 1.6;
    static constexpr double minimumSize = minimumZoneSize;
    // What an arrow key moves or resizes by while the grid is off, in percent.
    static constexpr double keyStepWithoutGrid = 1;
    // Keys of the macOS layout that remove the selected zone.
    static constexpr std::int64_t deleteKeyCode = 51;
    static constexpr std::int64_t forwardDeleteKeyCode = 117;

    explicit ZoneEditorView(QWidget* parent = nullptr);

    int selected() const { return selected_; }
    // Every assignment redraws; an index of a disabled zone or beyond the list shows nothing selected.
    void setSelected(int index);

    std::function<void(int)> onSelect;  // a click chose another zone, or a zone was removed
    std::function<void()> onEdit;       // a drag step wrote the zone
    std::function<void()> onCommit;     // a gesture ended, or a zone was removed

    const Mode& mode() const { return mode_; }
    // Presses Delete (51) or Forward Delete (117) or hands any other key on.
    bool deleteKey(std::int64_t macKeyCode);
    // An arrow key: moves the selected zone by the grid step, or with resize grows or shrinks it at
    // its right and bottom edges, within the canvas; false when no enabled zone is selected.
    bool arrowKey(int dx, int dy, bool resize);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void press(QPointF p);
    void drag(QPointF p, bool shift);
    void release();
    double snap(double value, int axis) const;
    QRectF viewRect(const Zone& z) const;

    int selected_ = 0;
    Mode mode_;
    Zone startZone_{true, 0, 0, 10, 10};
    QPointF startPoint_{0, 0};
};

}  // namespace mavelorn
