// SPDX-License-Identifier: MIT
// Acting on the next modal dialog from inside its event loop, as a user would.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>

namespace mavelorn::test {

// Runs act on the modal dialog once it is up and has handled the events it posted to itself.
// Gives up after two seconds, rejecting every open dialog so that the test fails instead of hanging.
inline void whenModal(std::function<void(QWidget*)> act) {
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    auto attempt = std::make_shared<std::function<void()>>();
    *attempt = [act = std::move(act), clock, attempt] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
            QTimer::singleShot(0, modal, [act, modal] { act(modal); });
            *attempt = nullptr;  // breaks the cycle
            return;
        }
        if (clock->elapsed() > 2000) {
            ADD_FAILURE() << "no modal dialog appeared";
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
            *attempt = nullptr;
            return;
        }
        QTimer::singleShot(10, *attempt);
    };
    QTimer::singleShot(0, *attempt);
}

}  // namespace mavelorn::test
