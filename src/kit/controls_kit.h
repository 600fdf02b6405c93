// SPDX-License-Identifier: MIT
// The shared pieces every settings tab is built from: a top-left container, label and button factories,
// the number format of the zone fields and the one-button message.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>

namespace mavelorn {

// A tab's root view. Qt already measures from the top-left corner, so this only fixes the size and
// says so.
class FlippedView : public QWidget {
    Q_OBJECT
public:
    explicit FlippedView(const QRect& frame, QWidget* parent = nullptr);
    bool isFlipped() const { return true; }
};

// Label colours come from the palette, so light and dark themes both read well.
enum class TextTone { label, secondary };

// A single-line label that cannot be edited or selected. Sizes are in points as on screen (pixels).
QLabel* makeLabel(const QString& text, const QRect& frame, bool bold = false, int size = 13, bool secondary = false);
// A wrapping label, by default in the secondary colour.
QLabel* makeWrap(const QString& text, const QRect& frame, int size = 12, bool secondary = true);
// A push button; action runs on every click when given.
QPushButton* makeButton(const QString& title, const QRect& frame, QObject* target = nullptr,
                        std::function<void()> action = {});

// The value rounded to two decimals, printed with "%g": 33.333 gives 33.33, 50 gives 50.
std::string fmtNum(double v);
// A modal alert with the title, the text and one "OK" button, after bringing the program to the front.
void showMessage(const std::string& title, const std::string& text);

// Sets the pixel size and weight of a widget's font, keeping its family.
void setFontSize(QWidget* w, int size, bool bold = false);
// Narrows a label's font a little where its text would not fit its frame in the desktop's font
// (which may run wider than the one the frames were drawn for): one line across for a label, the
// frame's height for a wrapping one. Called by the factories; call again after changing the text.
void fitText(QLabel* label);
// Gives a widget the label colour or the secondary colour of the palette.
void setTone(QWidget* w, TextTone tone);
// Places child into parent at its current geometry and returns it.
template <class W>
W* addTo(QWidget* parent, W* child) {
    child->setParent(parent);
    return child;
}

}  // namespace mavelorn
