// SPDX-License-Identifier: MIT
// The settings controls kit: fixed frames, palette colours, pixel-sized system fonts.
#include "kit/controls_kit.h"

#include <QFont>
#include <QFontMetrics>
#include <QPalette>
#include <cmath>
#include <cstdio>

#include "platform/services.h"

namespace mavelorn {

FlippedView::FlippedView(const QRect& frame, QWidget* parent) : QWidget(parent) {
    setGeometry(frame);
    setFixedSize(frame.size());
}

void setFontSize(QWidget* w, int size, bool bold) {
    QFont f = w->font();
    f.setPixelSize(size);
    f.setBold(bold);
    w->setFont(f);
}

void fitText(QLabel* l) {
    QFont f = l->font();
    const QRect frame = l->geometry();
    for (int stretch = 100; stretch >= 80; stretch -= 2) {
        f.setStretch(stretch);
        const QFontMetrics fm(f);
        const bool fits = l->wordWrap() ? fm.boundingRect(QRect(0, 0, frame.width(), 100000),
                                                          Qt::TextWordWrap | Qt::AlignLeft, l->text())
                                                  .height() <= frame.height()
                                        : fm.horizontalAdvance(l->text()) <= frame.width();
        if (fits) break;
    }
    l->setFont(f);
}

void setTone(QWidget* w, TextTone tone) {
    // The foreground role is looked up at every paint, so a theme change recolours the text.
    w->setForegroundRole(tone == TextTone::secondary ? QPalette::PlaceholderText : QPalette::WindowText);
}

QLabel* makeLabel(const QString& text, const QRect& frame, bool bold, int size, bool secondary) {
    auto* l = new QLabel(text);
    l->setGeometry(frame);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(false);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setFontSize(l, size, bold);
    setTone(l, secondary ? TextTone::secondary : TextTone::label);
    fitText(l);
    return l;
}

QLabel* makeWrap(const QString& text, const QRect& frame, int size, bool secondary) {
    auto* l = new QLabel(text);
    l->setGeometry(frame);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFontSize(l, size);
    setTone(l, secondary ? TextTone::secondary : TextTone::label);
    fitText(l);
    return l;
}

QPushButton* makeButton(const QString& title, const QRect& frame, QObject* target, std::function<void()> action) {
    auto* b = new QPushButton(title);
    b->setGeometry(frame);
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
    spec.buttons = {"OK"};
    d->runAlert(spec);
}

}  // namespace mavelorn
