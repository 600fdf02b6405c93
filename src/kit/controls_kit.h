// SPDX-License-Identifier: MIT
// The shared pieces every settings tab is built from: the tab's root view, label and button
// factories, the number format of the zone fields and the one-button message.
#pragma once

#include <QBoxLayout>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>

namespace mavelorn {

// A tab's root view. Its controls stand in Qt layouts measured from the top-left corner, so they
// grow with the desktop's font; it asks for at least the size the tabs were drawn for.
class TabView : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize designSize{780, 480};
    explicit TabView(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // How large the tab would like to open where the screen has the room: its size hint, or more
    // for a tab whose list would then show every row.
    virtual QSize roomySize() const { return sizeHint(); }
};

// Label colours come from the palette, so light and dark themes both read well; a warning is red,
// as light or as dark as the palette's text.
enum class TextTone { label, secondary, warning };

// Sizes are in points of a desktop whose standard text is 13 points: 13 is the desktop's own font
// size and the others keep their ratio to it, so every text follows the user's font and DPI.
inline constexpr int standardSize = 13;

// A single-line label that cannot be edited or selected.
QLabel* makeLabel(const QString& text, bool bold = false, int size = standardSize, bool secondary = false);
// A wrapping label, by default in the secondary colour.
QLabel* makeWrap(const QString& text, int size = 12, bool secondary = true);
// A push button; action runs on every click when given.
QPushButton* makeButton(const QString& title, QObject* target = nullptr, std::function<void()> action = {});

// The value rounded to two decimals, printed with "%g": 33.333 gives 33.33, 50 gives 50.
std::string fmtNum(double v);
// A modal alert with the title, the text and one "OK" button, after bringing the program to the front.
void showMessage(const std::string& title, const std::string& text);

// The desktop's font at that size (see standardSize) and weight, as a widget uses it.
QFont sizedFont(const QWidget* w, int size, bool bold = false);
void setFontSize(QWidget* w, int size, bool bold = false);
// Gives a widget the label colour or the secondary colour of the palette.
void setTone(QWidget* w, TextTone tone);
// The room between a tab's controls: a row's gap and a section's, grown with the font.
int rowSpacing(const QWidget* w);
int sectionSpacing(const QWidget* w);
// A layout row of these widgets, left to right, with the rest of the row empty.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets);

}  // namespace mavelorn
