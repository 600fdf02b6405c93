// SPDX-License-Identifier: MIT
// The settings controls kit: palette colours, the desktop's font at the tabs' sizes, layout rows.
#include "kit/controls_kit.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLayout>
#include <QPalette>
#include <cmath>
#include <cstdio>

#include "seams/services.h"

namespace mavelorn {

TabView::TabView(QWidget* parent) : QWidget(parent) {}

QSize TabView::sizeHint() const {
    const QSize laidOut = layout() ? layout()->sizeHint() : QWidget::sizeHint();
    return laidOut.expandedTo(designSize);
}

QFont sizedFont(const QWidget* w, int size, bool bold) {
    QFont f = QApplication::font(w);
    const double ratio = double(size) / standardSize;
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * ratio);
    else
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(f.pixelSize() * ratio))));
    f.setBold(bold);
    return f;
}

void setFontSize(QWidget* w, int size, bool bold) { w->setFont(sizedFont(w, size, bold)); }

void setTone(QWidget* w, TextTone tone) {
    if (tone == TextTone::warning) {
        // A red that reads on the window's background: dark on a light theme, light on a dark one.
        QPalette p = w->palette();
        const bool dark = p.color(QPalette::Window).lightness() < 128;
        p.setColor(QPalette::WindowText, dark ? QColor(0xff, 0x8a, 0x80) : QColor(0xb0, 0x1a, 0x1a));
        w->setPalette(p);
        w->setForegroundRole(QPalette::WindowText);
        return;
    }
    // The foreground role is looked up at every paint, so a theme change recolours the text.
    w->setForegroundRole(tone == TextTone::secondary ? QPalette::PlaceholderText : QPalette::WindowText);
}

int rowSpacing(const QWidget* w) { return std::max(6, w->fontMetrics().height() / 2); }

int sectionSpacing(const QWidget* w) { return std::max(14, w->fontMetrics().height() * 5 / 4); }

QHBoxLayout* row(std::initializer_list<QWidget*> widgets) {
    auto* r = new QHBoxLayout;
    r->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets) r->addWidget(w);
    r->addStretch(1);
    return r;
}

namespace {

QLabel* label(const QString& text, bool wrap, int size, bool bold, bool secondary) {
    auto* l = new QLabel(text);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(wrap);
    l->setAlignment(Qt::AlignLeft | (wrap ? Qt::AlignTop : Qt::AlignVCenter));
    setFontSize(l, size, bold);
    setTone(l, secondary ? TextTone::secondary : TextTone::label);
    return l;
}

}  // namespace

QLabel* makeLabel(const QString& text, bool bold, int size, bool secondary) {
    return label(text, false, size, bold, secondary);
}

QLabel* makeWrap(const QString& text, int size, bool secondary) { return label(text, true, size, false, secondary); }

QPushButton* makeButton(const QString& title, QObject* target, std::function<void()> action) {
    auto* b = new QPushButton(title);
    b->setAutoDefault(false);
    if (action) QObject::connect(b, &QPushButton::clicked, target ? target : b, [action] { action(); });
    return b;
}

std::string fmtNum(double v) {
    double r = std::round(v * 100) / 100;  // std::round takes halves away from zero
    if (r == 0) r = 0;                     // no "-0" for a tiny negative value
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", r);
    return buf;
}

void showMessage(const std::string& title, const std::string& text) {
    Dialogs* d = services().dialogs;
    if (!d) return;
    d->activateApp();
    AlertSpec spec;
    spec.title = title;
    spec.text = text;
    spec.buttons = {QCoreApplication::translate("mavelorn::Kit", "OK").toStdString()};
    d->runAlert(spec);
}

}  // namespace mavelorn
