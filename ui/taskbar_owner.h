// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

// Windows only: the application's own hidden window, which owns every top-level window of the
// program that has no owner of its own. The shell gives a taskbar button (and a place in Alt+Tab)
// to a visible window that is unowned and no tool window, so the program's one button is this
// window's and reads the application's title, while the main window keeps its own caption.

#include <QAbstractNativeEventFilter>
#include <QString>

class TTaskbarOwner final : public QAbstractNativeEventFilter {
public:
    // The taskbar button reads the title as it stands when a window is shown; without a title
    // no window is taken.
    explicit TTaskbarOwner(const QString& title);
    ~TTaskbarOwner() override;
    TTaskbarOwner(const TTaskbarOwner&) = delete;
    TTaskbarOwner& operator=(const TTaskbarOwner&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void* window(); // created with the first window it owns

    const QString& m_title;
    void* m_window = nullptr; // HWND
};
