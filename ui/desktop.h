// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Everything the window asks of the desktop goes through here, so that tests can answer a
// message box or see an opened address without a person.
namespace desktop {

struct TMessageBox {
    QMessageBox::Icon Icon;
    QString Caption;
    QString Text;
    QStringList Buttons; // texts, with & before the accelerator
};

using TMessageBoxHook = std::function<void(const TMessageBox&)>;
using TOpenAddressHook = std::function<void(const QString&)>;

// Replaces the real box or launcher; an empty hook restores it. Returns the previous hook.
TMessageBoxHook setMessageBoxHook(TMessageBoxHook hook);
TOpenAddressHook setOpenAddressHook(TOpenAddressHook hook);

// Modal, centred on the screen (on that of the active window, if any). As it closes, the
// keyboard goes back to the control that had it.
void showMessageBox(QWidget* parent, const TMessageBox& box);

// Hands the address to the desktop's handler and returns at once; a failure shows nothing.
void openAddress(QWidget* owner, const QString& address);

} // namespace desktop
